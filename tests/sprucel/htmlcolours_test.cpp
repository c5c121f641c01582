#include "sprucel/htmlcolours.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {
using Part = HtmlColours::Part;

// The format at a character of a line, or an empty one when none was set.
QTextCharFormat formatAt(const QTextDocument& doc, int line, int column)
{
    const QTextBlock block = doc.findBlockByNumber(line);
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (column >= r.start && column < r.start + r.length)
            return r.format;
    return {};
}

bool is(const QTextDocument& doc, int line, int column, Part part)
{
    const QTextCharFormat f = formatAt(doc, line, column);
    const QTextCharFormat want = HtmlColours::format(part);
    return f.foreground() == want.foreground() && f.background() == want.background()
        && f.fontItalic() == want.fontItalic();
}
} // namespace

TEST(HtmlColours, PartsOfAPageGetTheirColours)
{
    QTextDocument doc;
    HtmlColours colours(&doc);
    doc.setPlainText(QStringLiteral("<P ALIGN=\"center\" id=x>A&amp;B &#39;</P>\n"
                                    "<!-- one\n"
                                    "two --> after\n"
                                    "<IMG SRC='a\n"
                                    "b.gif' ALT=y>"));
    colours.rehighlight(); // the first pass is otherwise left to the event loop
    EXPECT_TRUE(is(doc, 0, 1, Part::Tag)); // P
    EXPECT_TRUE(is(doc, 0, 3, Part::Attribute)); // ALIGN
    EXPECT_TRUE(is(doc, 0, 10, Part::Value)); // "center"
    EXPECT_TRUE(is(doc, 0, 18, Part::Attribute)); // id
    EXPECT_TRUE(is(doc, 0, 21, Part::Value)); // x
    EXPECT_TRUE(formatAt(doc, 0, 23).foreground().style() == Qt::NoBrush); // text A
    EXPECT_TRUE(is(doc, 0, 24, Part::Entity)); // &amp;
    EXPECT_TRUE(is(doc, 0, 31, Part::Entity)); // &#39;
    EXPECT_TRUE(is(doc, 0, 38, Part::Tag)); // /P
    EXPECT_TRUE(is(doc, 1, 6, Part::Comment));
    EXPECT_TRUE(is(doc, 2, 1, Part::Comment)); // the comment goes on
    EXPECT_TRUE(formatAt(doc, 2, 10).foreground().style() == Qt::NoBrush); // after it
    EXPECT_TRUE(is(doc, 3, 10, Part::Value)); // 'a
    EXPECT_TRUE(is(doc, 4, 2, Part::Value)); // b.gif' on the next line
    EXPECT_TRUE(is(doc, 4, 7, Part::Attribute)); // ALT
}

TEST(HtmlColours, CommentsAreGreenItalicOnTheirBackground)
{
    const QTextCharFormat f = HtmlColours::format(Part::Comment);
    EXPECT_TRUE(f.fontItalic());
    EXPECT_EQ(f.background().color(), QColor(0xFF, 0xF2, 0xE6));
    EXPECT_EQ(HtmlColours::format(Part::Value).background().color(), QColor(0xF4, 0xFA, 0xFF));
    EXPECT_EQ(HtmlColours::format(Part::Entity).foreground().color(), QColor(0x80, 0x80, 0x40));
}
