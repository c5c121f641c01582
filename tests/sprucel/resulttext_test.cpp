#include "sprucel/codeview.h"
#include "sprucel/resulttext.h"

#include <gtest/gtest.h>

namespace {
// Every byte but the line breaks, in lines ending in CR LF; without the
// codes that only ISO-8859-2 gives Polish letters, if asked.
QByteArray everyByte(bool without88592Letters = false)
{
    QByteArray bytes;
    for (int b = 1; b < 256; ++b) {
        if (b == '\r' || b == '\n')
            continue;
        if (without88592Letters && QByteArray("\xA1\xA6\xAC\xB1\xB6\xBC").contains(char(b)))
            continue;
        bytes += char(b);
        if (b % 32 == 0)
            bytes += "\r\n";
    }
    return bytes + "\r\n";
}
} // namespace

TEST(ResultText, EveryCodePageByteSurvivesTheViewAndTheSave)
{
    const QByteArray bytes = everyByte(true);
    const ResultText in = ResultText::fromBytes(bytes);
    EXPECT_EQ(in.encoding, TextFile::Encoding::Cp1250);
    EXPECT_FALSE(in.iso);
    EXPECT_EQ(in.toBytes(), bytes);

    // Through the text view too: it must not turn the no-break space into a blank.
    CodeView view;
    view.setPlainText(in.text);
    ResultText shown = in;
    shown.text = view.rawText();
    EXPECT_EQ(shown.toBytes(), bytes);
}

TEST(ResultText, LoneLineFeedsAreSavedAsCrLf)
{
    const ResultText r = ResultText::fromBytes("<p>\n\xB9\n</p>\n");
    EXPECT_EQ(r.text, QStringLiteral("<p>\ną\n</p>"));
    EXPECT_EQ(r.toBytes(), QByteArray("<p>\r\n\xB9\r\n</p>\r\n"));
}

TEST(ResultText, EmptyLinesAtTheEndSurviveTheViewAndTheSave)
{
    for (const QByteArray page : {QByteArray("<p>x</p>\r\n\r\n"), QByteArray("<p>x</p>\r\n\r\n\r\n"),
                                  QByteArray("\r\n\r\n<p>\xB9</p>\r\n")}) {
        const ResultText in = ResultText::fromBytes(page);
        EXPECT_EQ(in.toBytes(), page) << page.toStdString();
        CodeView view;
        view.setPlainText(in.text);
        ResultText shown = in;
        shown.text = view.rawText();
        EXPECT_EQ(shown.toBytes(), page) << page.toStdString();
    }
}

TEST(ResultText, Utf8PageStaysUtf8WithItsMark)
{
    const QByteArray page = "\xEF\xBB\xBF<p>Zażółć</p>\r\n";
    const ResultText r = ResultText::fromBytes(page);
    EXPECT_EQ(r.encoding, TextFile::Encoding::Utf8);
    EXPECT_EQ(r.text, QStringLiteral("<p>Zażółć</p>"));
    EXPECT_EQ(r.toBytes(), page);
}

TEST(ResultText, CharactersOutsideTheCodePageBecomeReferences)
{
    ResultText r;
    r.text = QStringLiteral("<p>ą ✓ ") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("</p>");
    EXPECT_EQ(r.toBytes(), QByteArray("<p>\xB9 &#10003; &#128512;</p>\r\n"));
}

// Pages the editor saves hold ISO-8859-2 letters (ś ą ź and capitals):
// they are shown as those letters and saved back byte for byte.
TEST(ResultText, IsoPageShowsItsPolishLettersAndSavesTheSameBytes)
{
    const QByteArray page = "<p>Za\xBF\xF3\xB3\xE6 g\xEA\xB6l\xB1 ja\xBC\xF1 \xA6\xA1\xAC</p>\r\n";
    ResultText r = ResultText::fromBytes(page);
    EXPECT_EQ(r.text, QString::fromUtf8("<p>Zażółć gęślą jaźń ŚĄŹ</p>"));
    EXPECT_EQ(r.toBytes(), page);

    // Every byte of such a page survives the view and the save too.
    const QByteArray every = everyByte();
    ASSERT_TRUE(ResultText::fromBytes(every).iso);
    EXPECT_EQ(ResultText::fromBytes(every).toBytes(), every);

    // Text typed into the result goes back in the page's code page.
    r.text = QString::fromUtf8("<p>ś – ✓</p>");
    EXPECT_EQ(r.toBytes(), QByteArray("<p>\xB6 &#8211; &#10003;</p>\r\n"));
}
