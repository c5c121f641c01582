/*
 * Tests the Rtf model's writer, reader and QTextDocument conversion. everyAttribute builds a
 * Document that uses each character attribute, each alignment, bullets, empty paragraphs and
 * characters that need escaping; dump flattens a Document to text, so a failed comparison shows
 * which paragraph or run differs. Round-trip tests read write's bytes back, or pass the model
 * through a QTextDocument, and compare dumps. Reader tests use hand-written RTF in several
 * writers' styles, hostile input such as deep nesting and huge parameters, and files stored beside
 * the tests.
 */
#include "pomrel/rtf/rtfdocument.h"
#include "pomrel/rtf/rtfreader.h"
#include "pomrel/rtf/rtfwriter.h"

#include "tests/support/kit.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

using namespace Rtf;

namespace {

// Sets only the family and size; every other attribute keeps CharFormat's default.
CharFormat fmt(const QString& family, double size)
{
    CharFormat f;
    f.family = family;
    f.pointSize = size;
    return f;
}

// The run list is moved into the paragraph.
Paragraph para(Align align, bool bullet, QList<Run> runs)
{
    Paragraph p;
    p.align = align;
    p.bullet = bullet;
    p.runs = std::move(runs);
    return p;
}

// Every attribute the window can set, with the characters that need care.
Document everyAttribute()
{
    CharFormat plain = fmt(QStringLiteral("Arial"), 10);
    CharFormat bold = plain;
    bold.bold = true;
    // A half-point size, which the round trip must keep rather than round to a whole point.
    CharFormat italic = fmt(QStringLiteral("Times New Roman"), 10.5);
    italic.italic = true;
    CharFormat underline = fmt(QStringLiteral("Courier New"), 24);
    underline.underline = true;
    CharFormat strike = plain;
    strike.strike = true;
    CharFormat red = plain;
    red.color = QColor(255, 0, 0);
    CharFormat all = fmt(QStringLiteral("DejaVu Sans"), 8);
    all.bold = all.italic = all.underline = all.strike = true;
    all.color = QColor(1, 2, 3);
    // Non-ASCII text in a font named Symbol must come back as the same characters.
    CharFormat symbol = fmt(QStringLiteral("Symbol"), 12);

    Document d;
    // The empty centred paragraph and the empty last paragraph check that paragraphs without runs
    // keep their place and alignment. The second-to-last paragraph mixes backslash and braces,
    // characters outside the code page (one beyond the BMP), a tab, a line separator and a
    // no-break space.
    d.paragraphs << para(Align::Left, false,
                         {{QString::fromUtf8("Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ "), plain},
                          {QStringLiteral("gruby"), bold},
                          {QStringLiteral(" "), plain},
                          {QStringLiteral("kursywa"), italic}})
                 << para(Align::Center, false, {{QStringLiteral("podkreślony"), underline}})
                 << para(Align::Right, false, {{QStringLiteral("przekreślony"), strike}, {QStringLiteral("czerwony"), red}})
                 << para(Align::Justify, false, {{QStringLiteral("wszystko naraz"), all}})
                 << para(Align::Left, true, {{QStringLiteral("punkt pierwszy"), plain}})
                 << para(Align::Left, true, {{QStringLiteral("punkt drugi"), bold}})
                 << para(Align::Center, false, {})
                 << para(Align::Left, false,
                         {{QString::fromUtf8("\\{braces} €ψ😀 a\tb") + QChar(QChar::LineSeparator)
                               + QString::fromUtf8("nowa linia\u00a0twarda spacja"),
                           plain},
                          {QString::fromUtf8("ąß w foncie Symbol"), symbol}})
                 << para(Align::Left, false, {});
    return d;
}

std::string dump(const Document& d)
{
    QString out;
    for (const Paragraph& p : d.paragraphs) {
        // Each paragraph dumps as "[align bullet]" followed by one "{family size flags colour:
        // text}" per run, with align as the enum's integer. For example, a left paragraph holding
        // a bold Arial 10 run prints "[0] {Arial 10 b: gruby}".
        out += QStringLiteral("[%1%2]").arg(int(p.align)).arg(p.bullet ? QStringLiteral(" bullet") : QString());
        if (!p.runs.isEmpty())
            out += u' ';
        for (const Run& r : p.runs) {
            const CharFormat& f = r.format;
            out += QStringLiteral("{%1 %2%3%4%5%6%7: %8}")
                       .arg(f.family)
                       .arg(f.pointSize)
                       .arg(f.bold ? QStringLiteral(" b") : QString())
                       .arg(f.italic ? QStringLiteral(" i") : QString())
                       .arg(f.underline ? QStringLiteral(" u") : QString())
                       .arg(f.strike ? QStringLiteral(" s") : QString())
                       .arg(f.color ? QStringLiteral(" ") + f.color->name() : QString())
                       .arg(r.text);
        }
        out += u'\n';
    }
    return out.toStdString();
}

Document readOk(const QByteArray& bytes)
{
    // A failed read fails the test but still returns an empty Document, so the caller's comparison
    // runs and shows what was expected.
    const auto d = read(bytes);
    EXPECT_TRUE(d.has_value());
    return d.value_or(Document {});
}

QByteArray fixture(const QString& name)
{
    // Fixtures are read from the source tree. A missing file is reported, and readAll on the
    // unopened file gives empty bytes, which read then refuses.
    QFile f(Kit::sourceDir() + QStringLiteral("/tests/pomrel/fixtures/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

} // namespace

TEST(RtfRoundTrip, everyAttributeTheWindowSetsComesBack)
{
    const Document d = everyAttribute();
    const QByteArray bytes = write(d);
    // Reading back what write produced must give the same dump, run for run.
    EXPECT_EQ(dump(readOk(bytes)), dump(d));
}

TEST(RtfRoundTrip, writesCodePage1250WithEscapesOnly)
{
    const QByteArray bytes = write(everyAttribute());
    for (char c : bytes)
        ASSERT_TRUE(uchar(c) < 0x80) << "raw byte in RTF output";
    EXPECT_TRUE(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1250\\deff0"));
    EXPECT_TRUE(bytes.contains("\\fcharset238 Arial;"));
    // ż ó ł as code page 1250 bytes, ψ outside it.
    EXPECT_TRUE(bytes.contains("Za\\'bf\\'f3\\'b3\\'e6"));
    EXPECT_TRUE(bytes.contains("\\u968?"));
    EXPECT_TRUE(bytes.contains("{\\pntext\\f"));
    EXPECT_TRUE(bytes.contains("{\\*\\pn\\pnlvlblt\\pnf"));
    EXPECT_TRUE(bytes.contains("\\red255\\green0\\blue0;"));
}

// Also the file that LibreOffice opens in tests/pomrel/fixtures/make-fixtures.sh.
TEST(RtfRoundTrip, writerOutputIsStable)
{
    // Compares write's output with the stored pomrel.rtf, which
    // readsOurFileAfterLibreOfficeSavedIt and the window tests also read; changing the writer
    // means updating that file.
    Kit::expectGolden(QStringLiteral("pomrel/fixtures/pomrel.rtf"), write(everyAttribute()));
}

TEST(RtfRoundTrip, throughATextDocumentKeepsEveryAttribute)
{
    const Document d = everyAttribute();
    QTextDocument doc;
    // toTextDocument fills doc, and fromTextDocument must rebuild an equal model from it. Blocks 4
    // and 5 are the two bullet paragraphs.
    toTextDocument(d, doc);
    EXPECT_EQ(dump(fromTextDocument(doc)), dump(d));
    // Two bullets in a row are one list.
    EXPECT_EQ(doc.findBlockByNumber(4).textList(), doc.findBlockByNumber(5).textList());
}

TEST(RtfRoundTrip, unformattedTextTakesTheDocumentDefaults)
{
    QTextDocument doc;
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(14);
    font.setBold(true);
    doc.setDefaultFont(font);
    doc.setPlainText(QStringLiteral("tekst"));
    // Text with no character format takes family, size and weight from the document's default
    // font, and its colour from the argument. The result must then survive write and read
    // unchanged.
    const Document d = fromTextDocument(doc, QColor(0, 128, 0));
    ASSERT_EQ(d.paragraphs.size(), 1);
    const CharFormat f = d.paragraphs.at(0).runs.at(0).format;
    EXPECT_EQ(f.family, QStringLiteral("Verdana"));
    EXPECT_EQ(f.pointSize, 14);
    EXPECT_TRUE(f.bold);
    EXPECT_EQ(f.color, QColor(0, 128, 0));
    EXPECT_EQ(dump(readOk(write(d))), dump(d));
}

// RTF as other programs write it, by hand in their manner.
TEST(RtfReader, readsOtherWritersForms)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        const char* expected;
    };
    const Case cases[] = {
        {"WordPad bullets and code page 1250",
         "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045{\\fonttbl{\\f0\\fswiss\\fcharset238{\\*\\fname Arial;}Arial "
         "CE;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1"
         "\\pard\\lang1045\\f0\\fs20 Za\\'bf\\'f3\\'b3\\'e6 g\\'ea\\'9cl\\'b9\\par\r\n"
         "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-200\\li200 pierwszy\\par\r\n"
         "{\\pntext\\f1\\'B7\\tab}drugi\\par\r\n\\pard\\qc\\b\\i wy\\'9crodkowany\\b0\\i0\\par\r\n}\r\n",
         "[0] {Arial CE 10: Zażółć gęślą}\n[0 bullet] {Arial CE 10: pierwszy}\n[0 bullet] {Arial CE 10: drugi}\n"
         "[2] {Arial CE 10 b i: wyśrodkowany}\n"},
        {"Word lists, Unicode with fallbacks, skipped destinations",
         "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose "
         "02020603050405020304}Times New Roman;}{\\f1\\fswiss\\fcharset238\\fprq2 Arial CE;}{\\f3\\fnil\\fcharset2 "
         "Symbol;}}{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"
         "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\f0\\fs24 \\snext0 Normal;}{\\*\\cs10 \\additive Default;}}"
         "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}"
         "\\f3\\fi-360\\li720}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
         "{\\info{\\title Tytu\\'b3}{\\author X}}"
         "\\pard\\plain \\ql\\f0\\fs24 \\u379\\'3f\\'f3\\u322\\'3fw {\\cf2 czerwony}\\cf0  auto\\par\r\n"
         "{\\listtext\\pard\\plain \\f3\\fs24 \\u-3913\\'b7\\tab}\\pard\\plain \\ls1\\ilvl0\\fi-360\\li720\\f1\\fs24 "
         "punkt \\'b3\\par\r\n"
         "\\pard\\plain\\uc2 \\u8364\\'80\\'80 \\uc0\\u8364 x{\\pict\\wmetafile8\\picw100 0102{\\*\\blipuid 00}0304}"
         "{\\field{\\*\\fldinst HYPERLINK \"http://x/\"}{\\fldrslt link}}\\par\r\n}",
         "[0] {Times New Roman 12: Żółw }{Times New Roman 12 #ff0000: czerwony}{Times New Roman 12:  auto}\n"
         "[0 bullet] {Arial CE 12: punkt ł}\n[0] {Times New Roman 12: € €xlink}\n"},
        {"controls, symbols and special characters",
         "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\fnil\\fcharset204 Cyr;\\f2\\fnil\\fcharset128 "
         "MS Mincho;}\\f0 a\\tab b\\line c\\~d\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet "
         "\\{\\}\\\\\\-e\\_f\\par\\f1 \\'c0\\'c1\\f2 \\'82\\'a0\\par\\plain\\v hidden\\v0 shown\\par}",
         "[0] {Helvetica 12: a\tb\u2028c\u00a0d—–‘’“”•{}\\e‑f}\n[0] {Cyr 12: АБ}{MS Mincho 12: あ}\n[0] {Helvetica 12: "
         "shown}\n"},
        {"switches off and resets",
         "{\\rtf1{\\fonttbl{\\f0 A;}}\\b\\i\\ul\\strike\\fs40 x\\b0\\i0\\ulnone\\strike0 y\\ul\\plain z\\par"
         "\\qr\\ls2 r\\par\\pard l\\par{\\b g}h\\ulw w\\ul0 v\\striked1 s\\par}",
         "[0] {A 20 b i u s: x}{A 20: y}{A 12: z}\n[1 bullet] {A 12: r}\n[0] {A 12: l}\n"
         "[0] {A 12 b: g}{A 12: h}{A 12 u: w}{A 12: v}{A 12 s: s}\n"},
        {"paragraph marks",
         "{\\rtf1 a\\par\\par b\\par}",
         "[0] { 12: a}\n[0]\n[0] { 12: b}\n"},
        {"text after the last mark is a paragraph",
         "{\\rtf1 a\\par b}",
         "[0] { 12: a}\n[0] { 12: b}\n"},
        {"font name in the font's code page, and a missing font",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 Czcionka \\'9c;}{\\f1 Dwa\\'3b;}}\\f0 a\\f1 b\\f9 c}",
         "[0] {Czcionka ś 12: a}{Dwa; 12: b}{ 12: c}\n"},
    };
    // In the remaining cases, \line becomes U+2028, \~ a no-break space, \_ a non-breaking hyphen,
    // \- nothing, and \v text is hidden. \'xx bytes follow the font's charset. \plain resets size
    // and styles but keeps the font. {\b g} ends bold with its group. \qr dumps as 1. Without \fs
    // the size is 12, and without a font table the family is empty. A font name is decoded in its
    // own charset, an escaped ; stays in the name, and an unknown \f gives an empty family.
    for (const Case& c : cases)
        EXPECT_EQ(dump(readOk(c.rtf)), QString::fromUtf8(c.expected).toStdString()) << c.name;
}

TEST(RtfReader, refusesWhatIsNotRtf)
{
    // Refuses empty input, plain text and a truncated header; whitespace before {\rtf is allowed.
    EXPECT_FALSE(read(QByteArray()).has_value());
    EXPECT_FALSE(read("zwykły tekst").has_value());
    EXPECT_FALSE(read("{\\rt").has_value());
    EXPECT_TRUE(read("  \r\n{\\rtf1 x}").has_value());
}

TEST(RtfReader, survivesHostileInput)
{
    // Nesting far beyond the limit: the deep part is skipped, what follows is read.
    const int deep = 200000;
    // 200000 nested groups go past kMaxGroupDepth. Their content is dropped, and once they close,
    // the space and the c that follow are read again.
    QByteArray nested = "{\\rtf1 a" + QByteArray(deep, '{') + "b" + QByteArray(deep, '}') + " c}";
    EXPECT_EQ(readOk(nested).plainText(), QStringLiteral("a c"));
    // Binary data down there may hold braces; they do not count.
    EXPECT_EQ(readOk("{\\rtf1 a" + QByteArray(600, '{') + "\\bin2 }}" + QByteArray(600, '}') + " c}").plainText(),
              QStringLiteral("a c"));
    // Depth just under the limit is still text.
    const int ok = kMaxGroupDepth - 2;
    EXPECT_EQ(readOk("{\\rtf1 " + QByteArray(ok, '{') + "x" + QByteArray(ok, '}') + "}").plainText(),
              QStringLiteral("x"));

    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
    };
    // An oversized \bin swallows the rest of the input, and a negative one takes nothing.
    // Overflowing parameters leave the text around them readable. A malformed hex escape keeps the
    // following letters as text. A lone surrogate becomes U+FFFD. Control and separator code
    // points are dropped. Text after the closing of the \rtf1 group is ignored, and a missing
    // closing brace still keeps the text read so far.
    const Case cases[] = {
        {"huge \\bin", "{\\rtf1 a\\bin999999999999 xyz", QStringLiteral("a")},
        {"negative \\bin", "{\\rtf1 a\\bin-5 b}", QStringLiteral("ab")},
        {"\\bin holding braces", "{\\rtf1 a{\\pict\\bin3 }}}}b}", QStringLiteral("ab")},
        // The out-of-range \u still has its fallback skipped.
        {"parameter overflow", "{\\rtf1\\fs99999999999999999999999 a\\u99999999999 b\\uc-7 c\\f-99999999999 d}",
         QStringLiteral("acd")},
        {"unbalanced closing", "{\\rtf1 a}}}} b", QStringLiteral("a")},
        {"missing closing", "{\\rtf1 a{\\b b", QStringLiteral("ab")},
        {"backslash at the end", "{\\rtf1 a\\", QStringLiteral("a")},
        {"broken hex", "{\\rtf1 a\\'zz\\'4 b}", QStringLiteral("azz b")},
        {"lone surrogate", "{\\rtf1 a\\u-10179?b}", QString::fromUtf8("a\uFFFDb")},
        {"control characters", "{\\rtf1 a\\u0?\\u8233?\\u65532?\\u10?b\x01}", QStringLiteral("ab")},
        {"ignorable group without a word", "{\\rtf1 {\\*{x}z}y}", QStringLiteral("y")},
        {"very long control word", "{\\rtf1 a\\" + QByteArray(100000, 'x') + " b}", QStringLiteral("ab")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readOk(c.rtf).plainText(), c.text) << c.name;
}

// Made by tests/pomrel/fixtures/make-fixtures.sh with LibreOffice.
TEST(RtfReader, readsLibreOfficeFiles)
{
    const Document d = readOk(fixture(QStringLiteral("libreoffice.rtf")));
    ASSERT_GE(d.paragraphs.size(), 6) << dump(d);
    // Returns the first paragraph containing the text. If none does, it reports the failure with
    // the whole dump and returns null, which the ASSERTs that follow stop on.
    const auto find = [&](const QString& text) -> const Paragraph* {
        for (const Paragraph& p : d.paragraphs)
            if (p.text().contains(text))
                return &p;
        ADD_FAILURE() << "no paragraph with " << text.toStdString() << "\n"
                      << dump(d);
        return nullptr;
    };
    // Gives the format of the first run containing the text. After a reported failure it returns a
    // default CharFormat, so the checks that follow fail rather than crash.
    const auto runWith = [&](const Paragraph* p, const QString& text) -> CharFormat {
        if (p)
            for (const Rtf::Run& r : p->runs)
                if (r.text.contains(text))
                    return r.format;
        ADD_FAILURE() << "no run with " << text.toStdString();
        return {};
    };
    const Paragraph* polish = find(QString::fromUtf8("Zażółć gęślą jaźń"));
    ASSERT_TRUE(polish);
    EXPECT_TRUE(polish->text().contains(QString::fromUtf8("ZAŻÓŁĆ GĘŚLĄ JAŹŃ")));
    EXPECT_TRUE(runWith(polish, QStringLiteral("pogrubiony")).bold);
    EXPECT_TRUE(runWith(polish, QStringLiteral("pochylony")).italic);
    EXPECT_TRUE(runWith(polish, QString::fromUtf8("podkreślony")).underline);
    EXPECT_TRUE(runWith(polish, QString::fromUtf8("przekreślony")).strike);
    EXPECT_EQ(runWith(polish, QStringLiteral("czerwony")).color, QColor(255, 0, 0));
    const Paragraph* centred = find(QString::fromUtf8("Wyśrodkowany"));
    ASSERT_TRUE(centred);
    EXPECT_EQ(centred->align, Align::Center);
    const CharFormat big = runWith(centred, QString::fromUtf8("Wyśrodkowany"));
    EXPECT_EQ(big.pointSize, 16);
    EXPECT_EQ(big.family, QStringLiteral("Liberation Sans"));
    const Paragraph* right = find(QString::fromUtf8("Do prawej"));
    ASSERT_TRUE(right);
    EXPECT_EQ(right->align, Align::Right);
    for (const char* item : {"Punkt pierwszy", "Punkt drugi"}) {
        const Paragraph* p = find(QString::fromUtf8(item));
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->bullet) << item;
        // A bullet paragraph's text must not keep the list marker that the file writes before it.
        EXPECT_EQ(p->text(), QString::fromUtf8(item)) << "bullet text left in";
    }
    const Paragraph* after = find(QString::fromUtf8("Po liście"));
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->bullet);
    EXPECT_TRUE(find(QString::fromUtf8("€ ψ"))); // outside code page 1250 too
}

// The same page saved by LibreOffice from our own RTF: what it makes of
// our file reads back as we wrote it.
TEST(RtfReader, readsOurFileAfterLibreOfficeSavedIt)
{
    const Document ours = readOk(fixture(QStringLiteral("pomrel.rtf")));
    const Document theirs = readOk(fixture(QStringLiteral("pomrel-libreoffice.rtf")));
    ASSERT_FALSE(ours.paragraphs.isEmpty());
    QStringList a, b;
    for (const Paragraph& p : ours.paragraphs)
        a << p.text();
    for (const Paragraph& p : theirs.paragraphs)
        b << p.text();
    // The re-saved file may end with extra empty paragraphs; trailing empty ones are dropped only
    // while theirs is still longer than ours.
    while (!b.isEmpty() && b.last().isEmpty() && b.size() > a.size())
        b.removeLast();
    EXPECT_EQ(b, a);
    // Alignment and bullets are compared over the paragraphs both files have.
    for (qsizetype i = 0; i < qMin(ours.paragraphs.size(), theirs.paragraphs.size()); ++i) {
        EXPECT_EQ(theirs.paragraphs.at(i).align, ours.paragraphs.at(i).align) << i;
        EXPECT_EQ(theirs.paragraphs.at(i).bullet, ours.paragraphs.at(i).bullet) << i;
    }
}
