/*
 * Tests FrameLayoutModel and FrameMarkup without widgets. The model keeps one selected region
 * across four pages, with a size and a document for each region. setPage keeps the selection, and
 * the size setters act on the selected region whatever page shows. block() wraps the page showing
 * in two comment lines and ends every line with \r, while FrameMarkup builds single FRAMESET,
 * FRAME and IFRAME tags from field structs.
 */
#include "editor/dialogs/common/markuptext.h"
#include "editor/dialogs/frames/framemarkup.h"
#include "tests/support/kit.h"

namespace {

using M = FrameLayoutModel;
const QChar C = MarkupText::Caret;

// The share values of a block: what stands between =" and %.
QStringList shares(const QString& block)
{
    QStringList out;
    qsizetype at = 0;
    // Matches S=" case-insensitively, so ROWS=", COLS=" and cols=" all count. Each match yields
    // the text up to the next %, so ROWS="17%,*" gives "17", and only the first share of each
    // attribute is taken.
    while ((at = block.indexOf(QStringLiteral("S=\""), at, Qt::CaseInsensitive)) >= 0) {
        at += 3;
        out << block.mid(at, block.indexOf(u'%', at) - at);
    }
    return out;
}

} // namespace

TEST(FrameLayout, OkAtOnceGivesTheDesignedPercentagesOnEveryPage)
{
    struct Case {
        M::Page page;
        QStringList values;
    } cases[] = {
        {M::Menu, {"17", "70", "25"}},
        {M::Footer, {"86"}},
        {M::Vertical, {"43"}},
        {M::Horizontal, {"49"}},
    };
    // Default sizes for each page; Menu has three attributes: the outer rows, the inner rows and
    // the columns.
    for (const Case& c : cases) {
        M model;
        model.setPage(c.page);
        EXPECT_EQ(shares(model.block()), c.values) << c.page;
    }
}

TEST(FrameLayout, SelectingARegionShowsItsValuesAndAppliesThem)
{
    // Region, width value, height value shown on selection, the free size after it.
    struct Case {
        M::Region region;
        int width, height;
        bool widthBox, heightBox;
        // The region's height if its height box is enabled, else its width; 0 skips the check.
        int freeSize;
    } cases[] = {
        {M::MenuTop, 100, 17, false, true, 51},
        {M::MenuLeft, 23, 69, true, false, 69},
        {M::MenuRight, 68, 69, false, false, 0},
        {M::MenuBottom, 100, 13, false, true, 39}, // 40 high shrinks to the multiple of 3 below
        {M::FooterMain, 100, 86, false, false, 0},
        {M::FooterBottom, 100, 13, false, true, 39},
        {M::VerticalTop, 100, 43, false, true, 129},
        {M::VerticalBottom, 100, 57, false, false, 0},
        {M::HorizontalLeft, 45, 100, true, false, 135},
        {M::HorizontalRight, 50, 100, true, false, 0},
    };
    for (const Case& c : cases) {
        M model;
        model.select(c.region);
        SCOPED_TRACE(M::objectName(c.region).toStdString());
        EXPECT_EQ(model.widthValue(), c.width);
        EXPECT_EQ(model.heightValue(), c.height);
        EXPECT_EQ(M::widthBoxEnabled(c.region), c.widthBox);
        EXPECT_EQ(M::heightBoxEnabled(c.region), c.heightBox);
        const QRect r = model.rect(c.region);
        // Rectangle sizes are three pixels per unit in these cases: height 17 gives 51 and width
        // 45 gives 135.
        if (c.freeSize)
            EXPECT_EQ(c.heightBox ? r.height() : r.width(), c.freeSize);
    }
}

TEST(FrameLayout, SizesActOnTheSelectedRegionAcrossPagesAndStayInThePage)
{
    M model;
    // 20 units give a rectangle 60 high and a first share of 20.
    model.setHeightValue(20); // the top strip
    EXPECT_EQ(model.rect(M::MenuTop).height(), 60);
    EXPECT_EQ(shares(model.block()).value(0), "20");

    // Another page showing: the boxes still act on the top strip of "&Menu".
    model.setPage(M::Footer);
    // With the Footer page showing, the height still goes to MenuTop (30 × 3 = 90), and the Footer
    // block keeps 86.
    model.setHeightValue(30);
    EXPECT_EQ(model.rect(M::MenuTop).height(), 90);
    EXPECT_EQ(shares(model.block()), QStringList({"86"}));
    model.setPage(M::Menu);
    EXPECT_EQ(shares(model.block()), QStringList({"30", "57", "25"}));

    // A strip never pushes the region that fills below nothing; the width of
    // the region that fills has no effect.
    model.setHeightValue(1000000000);
    // An oversized value is clamped to 300 - 40, and the shares become 86, 1 and 25.
    EXPECT_EQ(model.rect(M::MenuTop).height(), 300 - 40);
    EXPECT_EQ(shares(model.block()), QStringList({"86", "1", "25"}));
    model.setHeightValue(-5);
    EXPECT_EQ(model.rect(M::MenuTop).height(), 0);
    model.select(M::HorizontalRight);
    model.setWidthValue(10);
    // The filling region keeps its width of 273 - 135 = 138 whatever width is set.
    EXPECT_EQ(model.rect(M::HorizontalRight).width(), 273 - 135);
}

TEST(FrameLayout, DocumentsBelongToTheirRegionsThroughSelectionsAndPages)
{
    M model;
    // Selecting VerticalTop while the Menu page shows still assigns its document, and page
    // switches lose neither document.
    model.select(M::MenuLeft);
    model.setDocument("menu.html");
    model.select(M::VerticalTop);
    model.setDocument("naglowek.html");
    model.setPage(M::Vertical);
    model.setPage(M::Menu);
    EXPECT_EQ(model.document(M::MenuLeft), "menu.html");
    EXPECT_EQ(model.document(M::VerticalTop), "naglowek.html");
    EXPECT_EQ(model.document(M::MenuRight), "");
}

TEST(FrameLayout, TheWholeBlockOfTheMenuAndTheLastLayout)
{
    M model;
    model.select(M::MenuLeft);
    model.setDocument("m.html");
    // In this block the top frame has FRAMEBORDER "0" and the others "1", and no frame carries
    // MARGINWIDTH.
    EXPECT_EQ(model.block(),
              "<!-- Początek opisu ramek -->\r"
              "<FRAMESET ROWS=\"17%,*\" BORDER=\"1\">\r"
              "    <FRAME NAME=\"gora\" SRC=\"\" FRAMEBORDER=\"0\">\r"
              "    <FRAMESET ROWS=\"70%,*\" BORDER=\"1\">\r"
              "        <FRAMESET COLS=\"25%,*\" BORDER=\"1\">\r"
              "            <FRAME NAME=\"lewo\" SRC=\"m.html\" FRAMEBORDER=\"1\">\r"
              "            <FRAME NAME=\"prawo\" SRC=\"\" FRAMEBORDER=\"1\">\r"
              "        </FRAMESET>\r"
              "        <FRAME NAME=\"dol\" SRC=\"\" FRAMEBORDER=\"1\">\r"
              "    </FRAMESET>\r"
              "</FRAMESET>\r"
              "<!-- Koniec opisu ramek -->\r");
    // The Horizontal block writes cols in lower case, adds MARGINWIDTH, and leaves out m.html,
    // which belongs to MenuLeft.
    model.setPage(M::Horizontal);
    EXPECT_EQ(model.block(),
              "<!-- Początek opisu ramek -->\r"
              "<FRAMESET cols=\"49%,*\" BORDER=\"0\">\r"
              "    <FRAME NAME=\"lewo\" SRC=\"\" MARGINWIDTH=\"10\" FRAMEBORDER=\"1\">\r"
              "    <FRAME NAME=\"prawo\" SRC=\"\" MARGINWIDTH=\"10\" FRAMEBORDER=\"1\">\r"
              "</FRAMESET>\r"
              "<!-- Koniec opisu ramek -->\r");
}

TEST(FrameTags, FramesetSharesAndTheCaretBeforeTheEndTag)
{
    struct Case {
        // Positional fields as used here: a layout word, the frame count, a style and the
        // selection.
        FrameMarkup::Frameset fields;
        QString expected;
    } cases[] = {
        {{"", 1, "", "x"}, QString("<FRAMESET ROWS=\"100%,*\">x") + C + "</FRAMESET>"},
        {{"wierszami", 4, "", ""}, QString("<FRAMESET COLS=\"25%,25%,25%,25%,*\">") + C + "</FRAMESET>"},
        {{"kolumnami", 3, "a:b", ""}, QString("<FRAMESET ROWS=\"33%,33%,33%,*\" STYLE=\"a:b\">") + C + "</FRAMESET>"},
        {{"", 0, "", ""}, QString("<FRAMESET ROWS=\"*\">") + C + "</FRAMESET>"},
        {{"", -2, "", ""}, QString("<FRAMESET ROWS=\"*\">") + C + "</FRAMESET>"},
    };
    // A count of n gives n shares of 100 / n rounded down, then "*", so 3 gives 33 three times; 0
    // or less gives only "*". In these cases "wierszami" gives COLS and the other words give ROWS.
    for (const Case& c : cases)
        EXPECT_EQ(FrameMarkup::frameset(c.fields), c.expected);
}

TEST(FrameTags, FrameAndIframeAttributes)
{
    // Empty fields are left out, and the selection follows the tag unchanged, \r included.
    EXPECT_EQ(FrameMarkup::frame({.name = "a", .selection = "s\rt"}), "<FRAME NAME=\"a\">s\rt");
    // SRC is quoted with single quotes, unlike the others, and extraAttributes is appended as
    // given, leading space and all.
    EXPECT_EQ(FrameMarkup::frame({.name = "",
                                  .source = "b.html",
                                  .border = true,
                                  .noScrolling = true,
                                  .style = "c",
                                  .extraAttributes = " ID=\"d\"",
                                  .selection = ""}),
              "<FRAME SRC='b.html' FRAMEBORDER=\"1\" SCROLLING=\"no\" STYLE=\"c\" ID=\"d\">");
    // Even with default fields the IFRAME gets an empty ALIGN and its end tag.
    EXPECT_EQ(FrameMarkup::iframe({}), "<IFRAME ALIGN=\"\"></IFRAME>");
    // Width 0 is left out while height 120 is written, and the selection follows the end tag.
    EXPECT_EQ(FrameMarkup::iframe({.name = "n",
                                   .source = "x.htm",
                                   .width = 0,
                                   .height = 120,
                                   .border = true,
                                   .align = "LEFT",
                                   .style = "s",
                                   .extraAttributes = " ID=\"i\"",
                                   .selection = "sel"}),
              "<IFRAME NAME=\"n\" SRC='x.htm' HEIGHT=\"120\" FRAMEBORDER=\"1\" ALIGN=\"LEFT\" STYLE=\"s\" ID=\"i\"></IFRAME>sel");
}
