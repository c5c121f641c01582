#include "sprucel/codeview.h"
#include "sprucel/resulttext.h"

#include <gtest/gtest.h>

namespace {
// Every byte but the line breaks, in lines ending in CR LF.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int b = 1; b < 256; ++b) {
        if (b == '\r' || b == '\n')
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
    const ResultText in = ResultText::fromBytes(everyByte());
    EXPECT_EQ(in.encoding, TextFile::Encoding::Cp1250);
    EXPECT_EQ(in.toBytes(), everyByte());

    // Through the text view too: it must not turn the no-break space into a blank.
    CodeView view;
    view.setPlainText(in.text);
    ResultText shown = in;
    shown.text = view.rawText();
    EXPECT_EQ(shown.toBytes(), everyByte());
}

TEST(ResultText, LoneLineFeedsAreSavedAsCrLf)
{
    const ResultText r = ResultText::fromBytes("<p>\n\xB9\n</p>\n");
    EXPECT_EQ(r.text, QStringLiteral("<p>\ną\n</p>"));
    EXPECT_EQ(r.toBytes(), QByteArray("<p>\r\n\xB9\r\n</p>\r\n"));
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
