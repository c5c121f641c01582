/*
 * Checks the colour text conversions and the palette file reader. ParseHtmlColor and ColorToHtml
 * map between "#RRGGBB" or a few names and a 32-bit value that keeps red in the low byte, falling
 * back to black on bad input. ParseColorText reads cl-names, decimal and $-hex, and reports
 * failure as nullopt. PaletteFile parses a header of three lines followed by one colour per line,
 * stopping at the first bad line.
 */
#include "editor/dialogs/common/htmlcolor.h"
#include "editor/dialogs/common/palettefile.h"
#include "platform/core/textfile.h"
#include "tests/dialogs/qtprint.h"
#include "tests/support/kit.h"

namespace {

TEST(HtmlColor, ParsesHexAndTheFiveNames)
{
    struct Case {
        const char* text;
        quint32 value;
    } cases[] = {
        {"#FF0000", 0x0000FF},
        {"#ff0000", 0x0000FF},
        {"#0000FF", 0xFF0000},
        {"#123456", 0x563412},
        {"blue", 0xFF0000},
        {"BLUE", 0xFF0000},
        {"Blue", 0xFF0000},
        {"white", 0xFFFFFF},
        {"black", 0},
        {"MIDNIGHTBLUE", 0x701919},
        {"lightblue", 0xE6D8AD},
        // No listed name, no six hex digits: black.
        {"red", 0},
        {"#FFF", 0},
        {"#GG0000", 0},
        {"FF0000", 0},
        {"#FF00001", 0},
        {"", 0},
        {"# FF000", 0},
    };
    // The byte order is reversed: "#123456" yields 0x563412, red 0x12 in the low byte. Any
    // unreadable input yields 0, the same value as "black".
    for (const Case& c : cases)
        EXPECT_EQ(ParseHtmlColor(QString::fromLatin1(c.text)), c.value) << c.text;
}

// ColorToHtml writes uppercase hex and swaps the bytes back, so 0x0A0B0C becomes "#0C0B0A". Names
// come back as their hex form, e.g. midnightblue as "#191970".
TEST(HtmlColor, ColorToHtmlIsTheInverse)
{
    EXPECT_EQ(ColorToHtml(0), "#000000");
    EXPECT_EQ(ColorToHtml(0x0000FF), "#FF0000");
    EXPECT_EQ(ColorToHtml(0xFF0000), "#0000FF");
    EXPECT_EQ(ColorToHtml(0x0A0B0C), "#0C0B0A");
    for (const char* t : {"#FF0000", "#00FF00", "#0000FF", "#A1B2C3", "#191970", "#ADD8E6"})
        EXPECT_EQ(ColorToHtml(ParseHtmlColor(QString::fromLatin1(t))), QString::fromLatin1(t));
    EXPECT_EQ(ColorToHtml(ParseHtmlColor("midnightblue")), "#191970");
    EXPECT_EQ(toColorValue(fromColorValue(0x563412)), 0x563412u);
}

// Unlike ParseHtmlColor, failure here is nullopt. Names ignore case, and $-hex may carry extra
// leading zeros: "$0000000000FF" is 0xFF. Values above 0xFFFFFF ("$01000000", "16777216"), signs,
// spaces, trailing letters, '#' forms and hex too long to fit are all rejected.
TEST(ColorText, NamesDecimalAndDollarHex)
{
    EXPECT_EQ(ParseColorText("clBlack"), 0u);
    EXPECT_EQ(ParseColorText("CLWHITE"), 0xFFFFFFu);
    EXPECT_EQ(ParseColorText("clRed"), 0x0000FFu);
    EXPECT_EQ(ParseColorText("clSkyBlue"), 0xF0CAA6u);
    EXPECT_EQ(ParseColorText("16711680"), 0xFF0000u);
    EXPECT_EQ(ParseColorText("$00FF0000"), 0xFF0000u);
    EXPECT_EQ(ParseColorText("$ccffff"), 0xCCFFFFu);
    EXPECT_EQ(ParseColorText("$0000000000FF"), 0xFFu);
    // Colours without an RGB value of their own, and no colour at all.
    for (const char* bad : {"clBtnFace", "clNone", "clDefault", "$01000000", "16777216", "-1", "", " 12",
                            "$", "$GG", "12a", "#FF0000", "$FFFFFFFFFFFFFFFFFF"})
        EXPECT_EQ(ParseColorText(QString::fromLatin1(bad)), std::nullopt) << bad;
}

// Produces the three header lines (title, magic, palette name) followed by the decimal colours
// 1..n. Colour i therefore has the value i + 1, which makes slot positions easy to check.
QStringList paletteLines(int colours, const QString& magic = "RUDEDU1")
{
    QStringList lines {"Paleta testowa", magic, "Próbna"};
    for (int i = 0; i < colours; ++i)
        lines << QString::number(i + 1);
    return lines;
}

TEST(PaletteFileParse, FillsSlotsInOrderUpToTheLimit)
{
    // With 250 colours, slots 0..249 hold 1..250 and slot 250 stays 0, showing unfilled slots are
    // left black.
    const Palette full = PaletteFile::parse(paletteLines(250));
    EXPECT_TRUE(full.ok());
    EXPECT_EQ(full.name, "Próbna");
    EXPECT_EQ(full.loaded, 250);
    EXPECT_EQ(full.colors[0], 1u);
    EXPECT_EQ(full.colors[249], 250u);
    EXPECT_EQ(full.colors[250], 0u);

    const Palette few = PaletteFile::parse(paletteLines(16));
    EXPECT_EQ(few.loaded, 16);
    EXPECT_EQ(few.colors[15], 16u);
    EXPECT_EQ(few.colors[16], 0u);

    // Only 257 slots are filled. Lines beyond that are ignored without making the load fail, so
    // ok() stays true and slot 256 holds 257.
    const Palette many = PaletteFile::parse(paletteLines(300));
    EXPECT_TRUE(many.ok());
    EXPECT_EQ(many.loaded, 257);
    EXPECT_EQ(many.colors[256], 257u);
}

TEST(PaletteFileParse, WrongMagicLeavesEveryoneBlackAndInvalidLineStopsTheLoad)
{
    // The magic comparison is case-sensitive. A lower-case magic leaves the palette unrecognised,
    // unnamed and all black.
    const Palette wrong = PaletteFile::parse(paletteLines(10, "rudedu1"));
    EXPECT_FALSE(wrong.recognised);
    EXPECT_TRUE(wrong.name.isEmpty());
    EXPECT_EQ(wrong.loaded, 0);
    for (quint32 c : wrong.colors)
        EXPECT_EQ(c, 0u);

    QStringList lines = paletteLines(5);
    // Index 5 falls after the three header lines and two colours, so the bad text becomes the
    // third colour. Loading stops there with loaded == 2 and slot 2 still 0, and the error names
    // the offending line.
    lines.insert(5, QStringLiteral("clBtnFace"));
    const Palette broken = PaletteFile::parse(lines);
    EXPECT_TRUE(broken.recognised);
    EXPECT_FALSE(broken.ok());
    EXPECT_EQ(broken.loaded, 2);
    EXPECT_EQ(broken.colors[1], 2u);
    EXPECT_EQ(broken.colors[2], 0u);
    EXPECT_TRUE(broken.error.contains("clBtnFace"));

    // An empty line is no colour either.
    QStringList empty = paletteLines(3);
    // A trailing empty line counts as a colour line and fails to parse.
    empty << QString();
    EXPECT_FALSE(PaletteFile::parse(empty).ok());
}

TEST(PaletteFileLoad, FinalCrLfAddsNoLineAndMissingFileIsAnError)
{
    const QString path = Kit::tempDir() + "/p.rgb";
    // The final CR LF must not add an empty fifth line, which would make the load fail as shown
    // above. "$00FF00" lands in slot 1 as 0xFF00.
    ASSERT_TRUE(TextFile::writeBytes(path, "x\r\nRUDEDU1\r\nP\r\nclRed\r\n$00FF00\r\n"));
    const Palette p = PaletteFile::load(path);
    EXPECT_TRUE(p.ok()) << p.error.toStdString();
    EXPECT_EQ(p.loaded, 2);
    EXPECT_EQ(p.colors[1], 0xFF00u);
    EXPECT_FALSE(PaletteFile::load(Kit::tempDir() + "/brak.rgb").ok());
}

} // namespace

// The QColor overload writes normal #RRGGBB order from the colour's components, with no byte swap:
// QColor(255, 0, 0) is "#FF0000".
TEST(HtmlColor, aQColorIsWrittenAsItsColourValue)
{
    EXPECT_EQ(ColorToHtml(QColor(0, 0, 0)), QStringLiteral("#000000"));
    EXPECT_EQ(ColorToHtml(QColor(255, 0, 0)), QStringLiteral("#FF0000"));
    EXPECT_EQ(ColorToHtml(QColor(0, 0, 255)), QStringLiteral("#0000FF"));
    EXPECT_EQ(ColorToHtml(QColor(0x0a, 0xbc, 0x1f)), QStringLiteral("#0ABC1F"));
}
