/*
 * Tests the HTML export and the colour converter. Doc builds a QTextDocument through a single
 * cursor, the way editing commands would; build runs HtmlExport::buildHtmlLines over it, and
 * middle strips the fixed header and footer so each table case compares only the body lines. The
 * remaining tests cover the first run built from the default font and colour, title escaping, the
 * written file's encoding and line ends, the error reported for an unwritable path, and hex/RGB
 * conversion that ignores malformed input.
 */
#include "pomrel/rtf/htmlcolorconverter.h"
#include "pomrel/rtf/htmlexport.h"

#include "platform/core/codec.h"
#include "tests/support/kit.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The opening the exporter writes for a document whose default font is Arial 10 with black text,
// which is what Doc's constructor sets up. The same tag appears again inside the body each time a
// run goes back to default formatting.
const QString kDefault = QStringLiteral("<FONT STYLE=\"color: #000000; font-size:10; font-family:Arial;\">");

// Builds a document the way the window's commands would leave it.
class Doc {
public:
    // The default font must match kDefault; with the platform's default font every expected line
    // would differ.
    Doc()
    {
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(10);
        doc.setDefaultFont(font);
    }

    // An empty QTextCharFormat carries no properties, so text inserted with it takes the document
    // default. Returning *this lets calls chain into one expression.
    Doc& text(const QString& t, const QTextCharFormat& f = {})
    {
        cursor.insertText(t, f);
        return *this;
    }
    Doc& bold(const QString& t)
    {
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        return text(t, f);
    }
    Doc& para()
    {
        // The new block gets empty block and character formats, so it starts left-aligned and
        // outside any list; bullet() and align() must be called again for each paragraph that
        // needs them.
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        return *this;
    }
    Doc& align(Qt::Alignment a)
    {
        // Reads the current block format and changes only its alignment, so a list the block
        // belongs to is kept.
        QTextBlockFormat f = cursor.blockFormat();
        f.setAlignment(a);
        cursor.setBlockFormat(f);
        return *this;
    }
    Doc& bullet()
    {
        // Joining the previous block's list makes consecutive bullet() calls form one list;
        // without a list there, a new disc list starts at the current block.
        const QTextBlock previous = cursor.block().previous();
        if (previous.isValid() && previous.textList())
            previous.textList()->add(cursor.block());
        else
            cursor.createList(QTextListFormat::ListDisc);
        return *this;
    }

    QTextDocument doc;
    // Declared after doc, so doc is constructed before the cursor that points at it.
    QTextCursor cursor {&doc};
};

// A fresh HtmlExport for each call; color is the document's default text colour and title goes
// into the TITLE line.
QStringList build(const Doc& d, const QString& title = QStringLiteral("t"), const QColor& color = Qt::black)
{
    HtmlExport converter;
    return converter.buildHtmlLines(d.doc, color, title);
}

// The lines between the default FONT opening and the default closing.
QString middle(const QStringList& lines)
{
    // Four header lines (HTML, TITLE, BODY, default FONT) and three closing lines (FONT, BODY,
    // HTML) are dropped. For the nine lines of an empty document, mid(4, 2) keeps the two empty
    // lines and the join gives "\n".
    return lines.mid(4, lines.size() - 7).join(u'\n');
}

} // namespace

TEST(HtmlExport, emptyDocumentGivesNineLines)
{
    Doc d;
    // Even with no text, the body holds two empty lines between the default opening and its
    // closing.
    EXPECT_EQ(build(d),
              (QStringList {"<HTML>", "<TITLE>t</TITLE>", "<BODY>", kDefault, "", "", "</FONT>", "</BODY>", "</HTML>"}));
}

TEST(HtmlExport, linesRunsAndParagraphs)
{
    // A run that differs from the default repeats a complete FONT opening before its own style
    // tags.
    const QString bold = QStringLiteral("<FONT STYLE=\"color: #000000; font-size:10; font-family:Arial;\"><B>");
    struct Case {
        const char* name;
        std::function<void(Doc&)> make;
        QString expected; // lines between the default opening and its closing
    };
    // The body lines joined with "\n" end in "\n\n" because two empty lines follow the last text
    // line; a run's closing tags go at the start of the line after its text. For "a<b" the output
    // is ten lines, and middle joins three of them.
    const Case cases[] = {
        {"a letter, a '<' and a letter", [](Doc& d) { d.text("a<b"); }, "<BR>a&lt;b\n\n"},
        {"a bold word in a default line", [](Doc& d) { d.text("ab ").bold("cd").text(" ef"); },
         "<BR>ab " + bold + "cd</B></FONT>" + kDefault + " ef\n</FONT>\n"},
        {"bold and underlined close in reverse",
         [](Doc& d) {
             // Tags open as B then U and close as U then B, on the line after the text.
             QTextCharFormat f;
             f.setFontWeight(QFont::Bold);
             f.setFontUnderline(true);
             d.text("x", f);
         },
         "<BR>" + bold + "<U>x\n</U></B></FONT>\n"},
        {"every style, colour, size and family",
         [](Doc& d) {
             // Checks that the colour is written as uppercase hex, that 13.6 points rounds to 14,
             // that quotes and the ampersand in the family become entities, and that tags open in
             // the order B, I, STRIKE, U.
             QTextCharFormat f;
             f.setFontWeight(QFont::Bold);
             f.setFontItalic(true);
             f.setFontStrikeOut(true);
             f.setFontUnderline(true);
             f.setForeground(QColor(0x12, 0xAB, 0xEF));
             f.setFontPointSize(13.6);
             f.setFontFamilies({QStringLiteral("Times \"New\" & Roman")});
             d.text("x", f);
         },
         "<BR><FONT STYLE=\"color: #12ABEF; font-size:14; font-family:Times &quot;New&quot; &amp; "
         "Roman;\"><B><I><STRIKE><U>x\n</U></STRIKE></I></B></FONT>\n"},
        {"two bulleted lines", [](Doc& d) { d.bullet().text("one").para().bullet().text("two"); },
         "<BR><LI><P ALIGN=\"LEFT\">one\n<BR></P></LI><LI><P ALIGN=\"LEFT\">two\n\n</P></LI>"},
        {"a plain line after a bullet stays in its item",
         [](Doc& d) { d.bullet().text("one").para().text("two"); },
         "<BR><LI><P ALIGN=\"LEFT\">one\n<BR>two\n\n</P></LI>"},
        {"a centred line, then a left one", [](Doc& d) { d.align(Qt::AlignHCenter).text("c").para().text("l"); },
         "<BR><P ALIGN=\"CENTER\">c\n<BR></P><P ALIGN=\"LEFT\">l\n\n</P>"},
        {"right and justified", [](Doc& d) { d.align(Qt::AlignRight).text("r").para().align(Qt::AlignJustify).text("j"); },
         "<BR><P ALIGN=\"RIGHT\">r\n<BR></P><P ALIGN=\"LEFT\">j\n\n</P>"},
        {"left plain paragraphs add no P", [](Doc& d) { d.text("a").para().text("b"); }, "<BR>a\n<BR>b\n\n"},
        {"empty lines keep their BR, the last empty line is none",
         [](Doc& d) { d.text("a").para().para().text("b").para(); }, "<BR>a\n<BR>\n<BR>b\n\n"},
        {"a line break inside a paragraph ends a line",
         [](Doc& d) { d.text(QStringLiteral("a") + QChar(QChar::LineSeparator) + QStringLiteral("b")); },
         "<BR>a\n<BR>b\n\n"},
        {"a long paragraph is one line whatever the window's width",
         [](Doc& d) { d.text(QString(3000, u'w') + QStringLiteral(" koniec")); },
         "<BR>" + QString(3000, u'w') + " koniec\n\n"},
        {"ampersands: typed ones escaped, references kept",
         [](Doc& d) { d.text("a&b &amp; &#322; &#x142; &x &; &#; &#xz; R&D;"); },
         "<BR>a&amp;b &amp; &#322; &#x142; &amp;x &amp;; &amp;#; &amp;#xz; R&D;\n\n"},
        {"characters outside code page 1250 as references",
         [](Doc& d) { d.text(QString::fromUtf8("łó€ ψ 😀 Ω")); },
         QString::fromUtf8("<BR>łó€ &#968; &#128512; &#937;\n\n")},
        {"an object in the text is left out",
         [](Doc& d) { d.text(QStringLiteral("a") + QChar(QChar::ObjectReplacementCharacter) + QStringLiteral("b")); },
         "<BR>ab\n\n"},
    };
    // Every case starts from a new Doc. Besides the body, it checks that the default opening and
    // the three closing lines stay the same whatever the content.
    for (const Case& c : cases) {
        Doc d;
        c.make(d);
        const QStringList lines = build(d);
        EXPECT_EQ(middle(lines).toStdString(), c.expected.toStdString()) << c.name;
        // value() returns an empty string when there are too few lines, so short output fails the
        // comparison instead of going out of range.
        EXPECT_EQ(lines.value(3), kDefault) << c.name;
        EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList {"</FONT>", "</BODY>", "</HTML>"})) << c.name;
    }
}

TEST(HtmlExport, defaultFontAndColourMakeTheFirstRun)
{
    // The default font and the colour passed to build decide the header's FONT line. Because the
    // default font is italic, <I> opens in the header and closes on the line holding the final
    // </FONT>.
    Doc d;
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(12);
    font.setItalic(true);
    d.doc.setDefaultFont(font);
    d.text("x");
    const QStringList lines = build(d, QStringLiteral("t"), QColor(0x12, 0xAB, 0xEF));
    EXPECT_EQ(lines.at(3), QStringLiteral("<FONT STYLE=\"color: #12ABEF; font-size:12; font-family:Verdana;\"><I>"));
    EXPECT_EQ(lines.at(4), QStringLiteral("<BR>x"));
    EXPECT_EQ(lines.at(7), QStringLiteral("</I></FONT>"));
}

// When a run sets its own normal weight, the bold from the default font moves out of the header:
// the header stays kDefault, the default-formatted run gets its own FONT with <B>, and the
// normal-weight run goes back to kDefault without B.
TEST(HtmlExport, defaultStylesStopShortOfTextThatSetsItsOwn)
{
    // The style buttons without a selection make the default font bold;
    // text with a weight of its own stays as it is on screen.
    Doc d;
    QFont font = d.doc.defaultFont();
    font.setBold(true);
    d.doc.setDefaultFont(font);
    QTextCharFormat normal;
    normal.setFontWeight(QFont::Normal);
    d.text("a").text("b", normal);
    const QStringList lines = build(d);
    EXPECT_EQ(lines.at(3), kDefault);
    EXPECT_EQ(middle(lines).toStdString(),
              ("<BR>" + kDefault + "<B>a</B></FONT>" + kDefault + "b\n</FONT>\n").toStdString());
    EXPECT_EQ(lines.at(lines.size() - 3), QStringLiteral("</FONT>"));
}

TEST(HtmlExport, titleIsEscaped)
{
    Doc d;
    // Checks that <, > and & become entities, that double quotes stay as they are, that ψ becomes
    // a numeric reference, and that letters inside code page 1250 are kept.
    EXPECT_EQ(build(d, QString::fromUtf8("A<b>&c \"ψ\" tytuł")).at(1),
              QString::fromUtf8("<TITLE>A&lt;b&gt;&amp;c \"&#968;\" tytuł</TITLE>"));
}

TEST(HtmlExport, fileIsCodePage1250WithCrLf)
{
    Doc d;
    // A centred line with a bold word, two bullet lines, and a closing plain line. The text mixes
    // code page letters, a character outside the code page, markup characters and a ready-made
    // entity.
    d.align(Qt::AlignHCenter).text(QString::fromUtf8("Zażółć ")).bold(QString::fromUtf8("gęślą")).para();
    d.bullet().text(QString::fromUtf8("jaźń ψ <b> & R&amp;D")).para().bullet().text("drugi").para().text("koniec");
    const QString path = Kit::tempDir() + QStringLiteral("/wynik.html");
    HtmlExport converter;
    QString error;
    ASSERT_TRUE(converter.saveAsHtml(d.doc, Qt::black, QString::fromUtf8("Próba"), path, &error))
        << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The bytes written must match the stored reference file exactly.
    Kit::expectGolden(QStringLiteral("pomrel/golden/export.html"), bytes);
    EXPECT_TRUE(bytes.contains("Za\xbf\xf3\xb3\xe6"));
    // Equal counts mean every line feed in the file comes right after a carriage return.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
}

TEST(HtmlExport, unwritableFileIsReported)
{
    Doc d;
    HtmlExport converter;
    QString error;
    // The folder "brak" is never created, so the file cannot be opened; saveAsHtml returns false
    // and fills in the error text.
    EXPECT_FALSE(converter.saveAsHtml(d.doc, Qt::black, "t", Kit::tempDir() + "/brak/wynik.html", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(RgbToHtml, convertsBothWays)
{
    HtmlColorConverter c;
    // Black by default. RGB-to-hex writes uppercase digits padded to two per channel, so 1 becomes
    // "01". Hex set as text is returned in the case it was given, together with its RGB value.
    EXPECT_EQ(c.htmlColor(), QStringLiteral("000000"));
    c.setRgbColor(QColor(1, 0xAB, 255));
    EXPECT_EQ(c.htmlColor(), QStringLiteral("01ABFF"));
    c.setHtmlColor(QStringLiteral("ff8000"));
    EXPECT_EQ(c.rgbColor(), QColor(255, 128, 0));
    EXPECT_EQ(c.htmlColor(), QStringLiteral("ff8000"));

    // Strings of the wrong length, empty strings, non-hex digits, a space, a sign or a 0x prefix
    // each leave both the stored text and the colour as they were.
    for (const char* bad : {"12345", "1234567", "", "GG0000", "12 456", "-1FFFF", "0x1234"}) {
        c.setHtmlColor(QString::fromLatin1(bad));
        EXPECT_EQ(c.htmlColor(), QStringLiteral("ff8000")) << bad;
        EXPECT_EQ(c.rgbColor(), QColor(255, 128, 0)) << bad;
    }
}
