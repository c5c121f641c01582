/*
 * Checks the pure CSS helpers behind the editor's style dialog by feeding fixed inputs and
 * comparing exact outputs. CssStyle splits a style attribute into declaration lines and joins them
 * back. It also finds the declaration under a caret, wraps a style in markup and builds a STYLE
 * element from rule lines. CssDefinitions turns the indented property tree and its comma-separated
 * value lists into data. The last test writes a .trv tree file and a .def definitions file into a
 * temporary folder and loads them, so it also covers what a missing section or a missing file
 * yields.
 */
#include "editor/site/cssdefinitions.h"
#include "editor/site/cssstyle.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QDir>

namespace {

// A private-use character that wrap and styleElement append after the markup they build; in the
// main-window tests it no longer appears in the document, and the caret stands where it was.
const QChar kMarker(0xE000);

TEST(CssStyleLines, SplitAndJoinAsTheStyleFieldNeeds)
{
    // Each case holds the style field's text, the lines splitIntoLines yields, and what joinLines
    // makes of those lines. Splitting cuts after each ";" and adds a ";" to a last piece that
    // lacks one, but only when the text held a ";" at all, as "color:red" and the empty case show.
    // Joining puts one blank between lines.
    const struct {
        const char* style;
        QStringList lines;
        const char* joined;
    } cases[] = {
        {"color: red; font-size: 12px", {"color: red;", "font-size: 12px;"}, "color: red; font-size: 12px;"},
        // No ";": one line, unchanged, also when joined back.
        {"color:red", {"color:red"}, "color:red"},
        {"", {""}, ""},
        // Blanks after the last ";" leave a line holding only ";".
        {"a: 1;   ", {"a: 1;", ";"}, "a: 1; ;"},
        // The first piece keeps its blanks; later ones lose them.
        {"  a: 1;    b: 2;", {"  a: 1;", "b: 2;"}, "  a: 1; b: 2;"},
        {"a: 1;;b: 2", {"a: 1;", ";", "b: 2;"}, "a: 1; ; b: 2;"},
        // Only blanks (character 32) are skipped.
        {"a: 1;\tb: 2", {"a: 1;", "\tb: 2;"}, "a: 1; \tb: 2;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const QStringList lines = CssStyle::splitIntoLines(QString::fromUtf8(c.style));
        EXPECT_EQ(lines, c.lines);
        // Joining does not undo splitting: "color: red; font-size: 12px" comes back with a final
        // ";" added.
        EXPECT_EQ(CssStyle::joinLines(lines), QString::fromUtf8(c.joined));
    }
}

TEST(CssStyleLines, DeclarationUnderTheCaret)
{
    // Columns are 1-based, while start is a 0-based index. For "  color: red;" at column 11, the
    // caret is on index 10 (the "e"). The nearest blank before it is index 8, so the text starts
    // at 9 and runs through the ";" as "red;". Having no ":", it is found but not parsed. At
    // column 5 the nearest blank is index 1, which gives start 2 and the whole "color: red;".
    const struct {
        const char* line;
        int column;
        bool found;
        bool parsed;
        const char* text;
        const char* name;
        const char* value;
        int start;
    } cases[] = {
        // On the name of an indented declaration: from after the indentation through its ";".
        {"  color: red;", 5, true, true, "color: red;", "color", "red", 2},
        {"  color: red;", 3, true, true, "color: red;", "color", "red", 2},
        // On the value the nearest blank lies after the ":": nothing to parse.
        {"  color: red;", 11, true, false, "red;", "", "", 9},
        // Without ";" up to the line's end; from the start when no blank lies before.
        {"margin:0", 2, true, true, "margin:0", "margin", "0", 0},
        // Two declarations on one line: the one under the caret.
        {"a: 1; b: 2;", 8, true, true, "b: 2;", "b", "2", 6},
        // Past the end of the line.
        {"width: 5px", 11, true, false, "5px", "", "", 7},
        {"", 1, false, false, "", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " @" + std::to_string(c.column));
        const auto d = CssStyle::declarationAt(QString::fromUtf8(c.line), c.column);
        // The empty line at column 1 yields no value at all; the remaining fields are compared
        // only when a declaration came back.
        ASSERT_EQ(d.has_value(), c.found);
        if (!d)
            continue;
        // In this table parsed is false exactly where the text holds no ":", and then name and
        // value are empty.
        EXPECT_EQ(d->parsed, c.parsed);
        EXPECT_EQ(d->text, QString::fromUtf8(c.text));
        EXPECT_EQ(d->start, c.start);
        // length is not in the table because it must equal the text's size; start and length
        // together give the span the declaration covers in the line.
        EXPECT_EQ(d->length, d->text.size());
        EXPECT_EQ(d->name, QString::fromUtf8(c.name));
        EXPECT_EQ(d->value, QString::fromUtf8(c.value));
    }
}

// The three element wrappings put the style into a STYLE attribute and keep the selected text t
// between the tags, with the closing tag spelled as each row shows. StyleAttribute and Braces
// yield only the style and leave t out.
TEST(CssStyleMarkup, WrappingsKeepTheSelectionAndMarkTheCaret)
{
    const QString s = "color: red;";
    const QString t = "a||b";
    const struct {
        CssStyle::Wrapping wrapping;
        QString text;
    } cases[] = {
        {CssStyle::Wrapping::Span, "<SPAN STYLE=\"color: red;\">a||b</SPAN>"},
        {CssStyle::Wrapping::Div, "<DIV STYLE=\"color: red;\">a||b</div>"},
        {CssStyle::Wrapping::Paragraph, "<P STYLE=\"color: red;\">a||b</p>"},
        {CssStyle::Wrapping::StyleAttribute, "STYLE=\"color: red;\""},
        {CssStyle::Wrapping::Braces, "{ color: red; }"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CssStyle::wrap(c.wrapping, s, t), c.text + kMarker);
}

TEST(CssStyleMarkup, StyleElementLines)
{
    // The element's frame lines end in a lone "\r", while each given rule line is followed by
    // "\r\n". ruleLines("BODY") yields four lines: "BODY {", an empty line, "}" and another empty
    // line. An empty list still gives the full frame with the comment markers.
    EXPECT_EQ(CssStyle::styleElement({}), QString("<STYLE TYPE=\"text/css\">\r<!--\r-->\r</STYLE>") + kMarker);
    EXPECT_EQ(CssStyle::styleElement(CssStyle::ruleLines("BODY")),
              QString("<STYLE TYPE=\"text/css\">\r<!--\rBODY {\r\n\r\n}\r\n\r\n-->\r</STYLE>") + kMarker);
    EXPECT_EQ(CssStyle::styleElement({"P { x: a|b; }"}),
              QString("<STYLE TYPE=\"text/css\">\r<!--\rP { x: a|b; }\r\n-->\r</STYLE>") + kMarker);
}

TEST(CssStyleMarkup, SelectorsInTheirOrder)
{
    // The list has a fixed order rather than a sorted one: the A pseudo-classes follow A as hover,
    // visited, active, link, and BODY sits at index 17. The set comparison proves all 96 entries
    // are distinct.
    const QStringList& s = CssStyle::selectors();
    ASSERT_EQ(s.size(), 96);
    EXPECT_EQ(s.mid(0, 6), QStringList({"A", "A:hover", "A:visited", "A:active", "A:link", "ABBR"}));
    EXPECT_EQ(s.indexOf("BODY"), 17);
    EXPECT_EQ(s.mid(93), QStringList({"U", "UL", "VAR"}));
    EXPECT_EQ(QSet<QString>(s.begin(), s.end()).size(), 96);
}

TEST(CssDefinitionFiles, TreeDepthFromTabsAndBlanks)
{
    // Each leading tab or blank counts as one level, so " \t" and "\t\t" both give depth 2 and
    // three blanks give depth 3. Empty lines are dropped. parent is the index, in the returned
    // list, of the nearest earlier line with a smaller depth, or -1 at depth 0. "Borders" gets 3
    // because the empty line takes no slot and "Box" lands at index 3.
    const auto tree = CssDefinitions::parseTree({"Font", "\tfont-size", " font-family", "", "Box", "\tBorders",
                                                 " \tborder-top", "\t\tborder-left", "\tmargin", "   deep", "top"});
    using T = CssDefinitions::TreeLine;
    const QList<T> expected = {
        {"Font", 0, -1},
        {"font-size", 1, 0},
        {"font-family", 1, 0},
        {"Box", 0, -1},
        {"Borders", 1, 3},
        {"border-top", 2, 4},
        {"border-left", 2, 4},
        {"margin", 1, 3},
        // Three levels below a line of depth 1: it still hangs under the nearest shallower line.
        {"deep", 3, 7},
        {"top", 0, -1},
    };
    ASSERT_EQ(tree.size(), expected.size());
    for (qsizetype i = 0; i < tree.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tree[i].text, expected[i].text);
        EXPECT_EQ(tree[i].depth, expected[i].depth);
        EXPECT_EQ(tree[i].parent, expected[i].parent);
    }
}

TEST(CssDefinitionFiles, CommaText)
{
    // Items split at commas outside double quotes. The quotes are removed, and a doubled quote
    // inside them stands for one. An empty item between or after commas is kept, text of only
    // blanks gives no items, and bracketed placeholders pass through as plain items.
    const struct {
        const char* text;
        QStringList items;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        // A blank ends an item outside quotes; blanks around commas vanish.
        {"bold italic , x", {"bold", "italic", "x"}},
        {"\"Times New Roman\",serif", {"Times New Roman", "serif"}},
        {"\"a, b\",\"say \"\"hi\"\"\"", {"a, b", "say \"hi\""}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"  ", {}},
        {"[kolor],#FF0000", {"[kolor]", "#FF0000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CssDefinitions::splitCommaText(QString::fromUtf8(c.text)), c.items);
    }
}

TEST(CssDefinitionFiles, PlaceholdersAreExactWords)
{
    using P = CssDefinitions::Placeholder;
    // Matching is exact in case, brackets and surrounding blanks, so "[Kolor]", "[url]" and "
    // [kolor]" count as plain values.
    EXPECT_EQ(CssDefinitions::placeholderOf("[kolor]"), P::Color);
    EXPECT_EQ(CssDefinitions::placeholderOf("[plik]"), P::File);
    EXPECT_EQ(CssDefinitions::placeholderOf("[URL]"), P::Url);
    EXPECT_EQ(CssDefinitions::placeholderOf("[nazwa]"), P::FontName);
    for (const char* other : {"[Kolor]", "[url]", "kolor", " [kolor]", ""})
        EXPECT_EQ(CssDefinitions::placeholderOf(QString::fromUtf8(other)), P::None) << other;
}

TEST(CssDefinitionFiles, MissingSectionsAndFilesGiveNothing)
{
    const QString dir = Kit::tempDir();
    // The tree file has CRLF lines. "Tekst" holds two children, while "Puste" sits at depth 0 with
    // none, so it counts as a leaf beside "color" and "bez-opisu". Leaves come in file order.
    ASSERT_TRUE(TextFile::saveText(dir + "/css.trv", "Tekst\r\n\tcolor\r\n\tbez-opisu\r\nPuste"));
    // The [COLOR] section answers for "color", so here the section name is matched without regard
    // to case. pars is comma text as splitCommaText reads it, [bez-opisu] has no keys, and [długi]
    // has a 3000-character descr.
    ASSERT_TRUE(TextFile::saveText(dir + "/css.def",
                                   QString("[COLOR]\r\ndescr=Kolor tekstu\r\npars=[kolor],red,\"a b\"\r\n[bez-opisu]\r\n"
                                           "[długi]\r\ndescr=")
                                       + QString(3000, 'x')));
    CssDefinitions defs;
    QString error;
    ASSERT_TRUE(defs.load(dir + "/css.trv", dir + "/css.def", &error)) << error.toStdString();
    EXPECT_EQ(defs.leaves(), QStringList({"color", "bez-opisu", "Puste"}));
    EXPECT_EQ(defs.description("color"), "Kolor tekstu");
    EXPECT_EQ(defs.values("color"), QStringList({"[kolor]", "red", "a b"}));
    EXPECT_EQ(defs.description("bez-opisu"), "");
    // A section with no keys gives an empty description and no values, and so does the inner node
    // "Tekst", which has no section.
    EXPECT_EQ(defs.values("bez-opisu"), QStringList());
    EXPECT_EQ(defs.values("Tekst"), QStringList());
    // The 3000-character description comes back cut to kMaxValue characters.
    EXPECT_EQ(defs.description("długi").size(), CssDefinitions::kMaxValue);

    // When the tree file is missing, load fails, names that file in the error and leaves the tree
    // empty; descriptions read by the earlier load still answer.
    EXPECT_FALSE(defs.load(dir + "/brak.trv", dir + "/css.def", &error));
    EXPECT_TRUE(error.contains("brak.trv"));
    EXPECT_TRUE(defs.tree().isEmpty());
    EXPECT_EQ(defs.description("color"), "Kolor tekstu");
}

} // namespace
