/*
 * Tests the table markup builders. quickTable builds a fixed grid of empty cells, tableEditor
 * builds a grid with sizes, attributes and a trailing selection, and withGetterText merges a
 * getter's markup into a cell. csvTable and CsvTableWriter turn separated lines into TR/TD rows.
 * The `rows` helper spells out the expected text of one CSV row, so each CSV case compares whole
 * strings. The writer test feeds the same lines in parts and expects the text of a single csvTable
 * call, handed out in whole rows.
 */
#include "editor/dialogs/common/markuptext.h"
#include "editor/dialogs/tables/tablemarkup.h"
#include "tests/support/kit.h"

namespace {

// The caret mark the builders leave where the cursor is to stand; the expected strings splice it
// in.
const QChar C = MarkupText::Caret;

// Expected csvTable text of one row: three blanks before TR, seven before TD, "\r" after each tag
// (the break used when no lineEnd is set). Cells go in as given, with no escaping.
QString rows(const QStringList& cells) // one row
{
    QString r = "   <TR>\r";
    for (const QString& c : cells)
        r += "       <TD>" + c + "</TD>\r";
    return r + "   </TR>\r";
}

} // namespace

TEST(QuickTable, EmptyCellsOrNbspOneLineEachCaretAfterTheStartTag)
{
    // The output holds three TR of two TD each, with the caret right after the ">" of the start
    // tag and no break after "</TABLE>".
    EXPECT_EQ(TableMarkup::quickTable(2, 3, false),
              QString("<TABLE%1\r<TR>\r <TD></TD>\r <TD></TD>\r</TR>\r<TR>\r <TD></TD>\r <TD></TD>\r</TR>"
                      "\r<TR>\r <TD></TD>\r <TD></TD>\r</TR>\r</TABLE>")
                  .arg(QString(">") + C));
    // With the last argument true each cell holds "&nbsp;" instead of nothing.
    EXPECT_EQ(TableMarkup::quickTable(1, 1, true), QString("<TABLE>") + C + "\r<TR>\r <TD>&nbsp;</TD>\r</TR>\r</TABLE>");
}

TEST(TableEditorText, SizesEmptyLineCellBlankAndTheSelectionAfterTheTable)
{
    // A one-cell grid left at its other defaults writes height and width in px, an empty line
    // after "<TABLE>", a blank after the cell text and the caret just before "</TABLE>".
    TableMarkup::Grid g;
    g.cells = {"abc"};
    g.heights = {18};
    g.widths = {194};
    EXPECT_EQ(TableMarkup::tableEditor(g),
              QString("<TABLE>\r\r<TR height=18px>\r <TD width=194px>abc </TD>\r</TR>\r") + C + "</TABLE>");

    // Without sizes, two by two, extra attributes and a selection of two lines.
    g.columns = 2;
    g.rows = 2;
    // The empty fourth cell still gets the trailing blank, so it is written as " ".
    g.cells = {"a", "b", "c", ""};
    // Without sizes the TR and TD tags carry no height or width.
    g.sizes = false;
    // Extra attributes go straight after "<TABLE", so they must bring their own leading blank.
    g.extraAttributes = " BORDER=\"1\"";
    // The selection follows "</TABLE>" as it is, its "\r" included.
    g.selection = "x\ry";
    EXPECT_EQ(TableMarkup::tableEditor(g),
              QString("<TABLE BORDER=\"1\">\r\r<TR>\r <TD>a </TD>\r <TD>b </TD>\r</TR>\r<TR>\r <TD>c </TD>\r <TD> </TD>\r</TR>\r")
                  + C + "</TABLE>x\ry");
}

TEST(TableEditorText, AGettersCaretMarkOrFirstBarIsDroppedFromTheCell)
{
    struct Case {
        // The cell's text, the markup a getter returned, and the cell text expected after merging.
        QString cell, markup, expected;
    } cases[] = {
        {"x", "<IMG SRC=\"a.gif\">|", "x<IMG SRC=\"a.gif\">"},
        {"x", QString("<A HREF=\"a|b\">") + C + "</A>", "x<A HREF=\"a|b\"></A>"},
        {"", "<FONT>|t|</FONT>", "<FONT>t|</FONT>"},
        {"x", "", "x"},
    };
    // The markup is streamed on failure to tell the cases apart.
    for (const Case& c : cases)
        EXPECT_EQ(TableMarkup::withGetterText(c.cell, c.markup), c.expected) << c.markup.toStdString();
}

TEST(CsvTable, LinesCutAtTheSeparatorWithoutQuotingOrTrimming)
{
    struct Case {
        const char* what;
        QString text;
        QString separator;
        bool table;
        // Rows are built by `rows`, so each expectation also fixes the indents and "\r" breaks.
        QString expected;
    } cases[] = {
        {"a trailing separator adds no cell", "a;b\r\nc;d;\r\n", ";", false, rows({"a", "b"}) + rows({"c", "d"})},
        {"an empty line is one empty cell", "a\r\n\r\nb\r\n", ";", false, rows({"a"}) + rows({""}) + rows({"b"})},
        {"a lone separator is one empty cell, two are two", ";\r\n;;\r\n", ";", false, rows({""}) + rows({"", ""})},
        {"the comma", "1,2,3\r\n", ",", false, rows({"1", "2", "3"})},
        {"a quoted separator still cuts, blanks stay", "\"a;b\"; c \r\n", ";", false, rows({"\"a", "b\"", " c "})},
        {"the TABLE element, no break after its end", "a\r\n", ";", true, "<TABLE>\r" + rows({"a"}) + "</TABLE>"},
        {"an empty separator takes the whole line", "a;b\r\n\r\n", "", false, rows({"a;b"}) + rows({""})},
        {"an empty file has no row", "", ";", false, ""},
    };
    for (const Case& c : cases) {
        // Options not named keep their defaults; without a callback nothing can stop the
        // conversion.
        const auto out = TableMarkup::csvTable(c.text, {.separator = c.separator, .tableElement = c.table});
        // ASSERT rather than EXPECT because the next line dereferences the optional.
        ASSERT_TRUE(out.has_value()) << c.what;
        EXPECT_EQ(*out, c.expected) << c.what;
    }
}

TEST(CsvTable, TheFilesOwnLineEndsCanBeWrittenAtOnce)
{
    // The given lineEnd replaces every break, and "</TABLE>" still gets none after it.
    const auto out = TableMarkup::csvTable("a;b\r\n", {.separator = ";", .tableElement = true, .lineEnd = "\r\n"});
    EXPECT_EQ(*out, "<TABLE>\r\n   <TR>\r\n       <TD>a</TD>\r\n       <TD>b</TD>\r\n   </TR>\r\n</TABLE>");
}

TEST(CsvTable, TheLineCallbackCountsFromOneAndCanStop)
{
    QList<int> seen;
    // The callback is called once per line with 1-based numbers; returning true goes on.
    const auto all = TableMarkup::csvTable("a\r\nb\r\nc\r\n", {}, [&](int line) {
        seen << line;
        return true;
    });
    EXPECT_TRUE(all.has_value());
    EXPECT_EQ(seen, (QList<int> {1, 2, 3}));
    const auto stopped = TableMarkup::csvTable("a\r\nb\r\nc\r\n", {}, [](int line) { return line < 2; });
    EXPECT_FALSE(stopped.has_value());
}

TEST(CsvTable, AWriterFedPartsGivesTheSameTextInWholeRowsAndCanStop)
{
    QStringList parts;
    QString text;
    // 20000 lines with two non-ASCII letters and 0 to 29 "x"s each, split into new parts at i = 0,
    // 7000 and 14000.
    for (int i = 0; i < 20000; ++i) {
        if (i % 7000 == 0)
            parts << QString();
        // parts.last() always exists, because i = 0 starts the first part.
        parts.last() += QString::number(i) + ";ąę;" + QString(i % 30, u'x') + "\r\n";
        text += QString::number(i) + ";ąę;" + QString(i % 30, u'x') + "\r\n";
    }
    const TableMarkup::CsvOptions options {.separator = ";", .tableElement = true, .lineEnd = "\r\n"};
    QStringList pieces;
    QList<int> lines;
    // The writer takes the options, a line callback and a sink for each piece of output.
    TableMarkup::CsvTableWriter writer(
        options,
        [&](int line) {
            lines << line;
            return true;
        },
        [&](const QString& piece) {
            pieces << piece;
            return true;
        });
    for (const QString& part : parts)
        EXPECT_TRUE(writer.add(part));
    EXPECT_TRUE(writer.finish());
    // More than two pieces shows the output is handed out in several pieces rather than once at
    // the end.
    ASSERT_GT(pieces.size(), 2);
    EXPECT_EQ(pieces.join(QString()), TableMarkup::csvTable(text, options).value());
    // Every piece but the last ends with a row's end tag, so a piece never cuts a row.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
        EXPECT_TRUE(pieces[i].endsWith("   </TR>\r\n")) << i;
    ASSERT_EQ(lines.size(), 20000);
    // Line numbers run on across the parts instead of restarting with each add.
    EXPECT_EQ(lines.last(), 20000) << "counted across the parts";

    int handed = 0;
    // No line callback; the sink returns false on its second piece, so add reports false and hands
    // nothing more.
    TableMarkup::CsvTableWriter stopped(options, {}, [&](const QString&) { return ++handed < 2; });
    EXPECT_FALSE(stopped.add(text));
    EXPECT_EQ(handed, 2);
}
