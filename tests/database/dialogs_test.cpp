// The statement builder, the two grids' builders and the generators'
// dialogs, without a server.
#include "editor/database/createtabledialog.h"
#include "editor/database/htmlexportdialog.h"
#include "editor/database/mysqlconnection.h"
#include "editor/database/mysqlpanel.h"
#include "editor/database/pagedresultsdialog.h"
#include "editor/database/querybuilderdialog.h"
#include "editor/database/selectquerydialog.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"
#include "platform/core/datapaths.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// The character that, in these tests, follows the dialog's text in every entry of
// services.inserted.
const QChar kCaret(0xE000);

QWidget* keyTarget(DocumentEditor* editor)
{
    // Keys go to the editor's own view, as when the user types.
    auto* view = editor->findChild<QAbstractScrollArea*>();
    // Falls back to the editor widget itself when it has no scroll-area child.
    return view ? static_cast<QWidget*>(view) : editor;
}

// The dialog must hold a QPushButton with this object name; the lookup result is used unchecked.
void click(QDialog* d, const char* name) { d->findChild<QPushButton*>(name)->click(); }

void setCell(QTableWidget* grid, int row, int column, const QString& text)
{
    // The grid takes ownership of the new item and replaces any item already in the cell.
    grid->setItem(row, column, new QTableWidgetItem(text));
}

TEST(QueryBuilder, ButtonsPutTheirTextAtTheCaretAndOkInsertsTheWhole)
{
    FakeEditorServices services;
    QueryBuilderDialog dialog(services);
    DocumentEditor* editor = dialog.findChild<DocumentEditor*>("SynEdit1");
    ASSERT_TRUE(editor);
    EXPECT_EQ(dialog.findChild<Highlighters*>()->kindOf(editor), HighlighterKind::Sql);
    // Three clicks build "SELECT * FROM " at the caret, each piece followed by a blank.
    click(&dialog, "Button2");
    click(&dialog, "Button6");
    click(&dialog, "Button4");
    EXPECT_EQ(editor->text(), "SELECT * FROM ");
    // A selection is replaced.
    editor->setSelection({1, 8}, {1, 10});
    click(&dialog, "Button5");
    EXPECT_EQ(editor->text(), "SELECT CREATE FROM ");
    editor->setText("");
    click(&dialog, "Button18");
    EXPECT_EQ(editor->text(), "DELETE FROM nazwa_tabeli WHERE nazwa_pola =  co"); // two blanks kept

    // Modal::queue registers a handler that runs when Modal::exec shows the dialog named "query";
    // pressing SpeedButton1, the OK button, inserts the editor's text once.
    Modal::queue("query", [](QDialog* d) { d->findChild<QPushButton*>("SpeedButton1")->click(); });
    Modal::exec(&dialog);
    EXPECT_EQ(services.inserted, QStringList {"DELETE FROM nazwa_tabeli WHERE nazwa_pola =  co" + QString(kCaret)});
}

TEST(QueryBuilder, EnterInTheEditorInsertsAndClosesInsteadOfBreakingTheLine)
{
    FakeEditorServices services;
    QueryBuilderDialog dialog(services);
    DocumentEditor* editor = dialog.editor();
    // Return is sent while the dialog is modal, and the dialog must already be hidden right after
    // it.
    Modal::queue("query", [editor](QDialog* d) {
        editor->setText("SELECT a || b FROM t");
        editor->setFocus();
        Kit::key(keyTarget(editor), Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(Modal::exec(&dialog), QDialog::Accepted);
    EXPECT_EQ(editor->text(), "SELECT a || b FROM t");
    // The caret mark keeps the "||" of the query in the document.
    EXPECT_EQ(services.inserted, QStringList {"SELECT a || b FROM t" + QString(kCaret)});

    // "&Anuluj", and Esc even inside the editor, close without inserting.
    for (const bool escape : {false, true}) {
        // A fresh dialog on each pass shares services, so an inserted count still at one shows
        // that neither path added text.
        QueryBuilderDialog cancelled(services);
        Modal::queue("query", [escape](QDialog* d) {
            auto* e = d->findChild<DocumentEditor*>("SynEdit1");
            e->setText("x");
            if (escape)
                Kit::key(keyTarget(e), Qt::Key_Escape);
            else
                d->findChild<QPushButton*>("SpeedButton2")->click();
            EXPECT_FALSE(d->isVisible());
        });
        EXPECT_EQ(Modal::exec(&cancelled), QDialog::Rejected);
        EXPECT_EQ(services.inserted.size(), 1);
    }
}

TEST(SelectQueryEditor, SortPicksReplaceTheRecordedCellWhichOutlivesTheDialog)
{
    FakeEditorServices services;
    MySqlConnection notConnected;
    // The recorded cell is static state kept across dialogs, so it is reset to keep this test
    // independent of the others.
    SelectQueryDialog::resetRecordedCell();
    {
        SelectQueryDialog dialog(services, notConnected, {"osoby", "adresy"});
        auto* grid = dialog.findChild<QTableWidget*>("StringGrid1");
        // The grid has 3 rows and 145 columns; row 2 holds the sort order, as the picks below
        // show.
        ASSERT_EQ(grid->rowCount(), 3);
        ASSERT_EQ(grid->columnCount(), 145);
        // setCurrentCell takes (row, column), so the sort actions write into row 2 of column 1.
        grid->setCurrentCell(2, 1);
        dialog.findChild<QAction*>("RosncoASC1")->trigger();
        EXPECT_EQ(grid->item(2, 1)->text(), "ASC");
        dialog.findChild<QAction*>("MalejcoDESC1")->trigger();
        EXPECT_EQ(grid->item(2, 1)->text(), "DESC");
        // Without a connection the column menu stays empty.
        dialog.fillFieldMenu();
        EXPECT_TRUE(dialog.findChild<QMenu*>("pole")->actions().isEmpty());
    }
    // The cell outlives the dialog as QPoint(column 1, row 2), and a new dialog's pick lands there
    // without a cell being chosen.
    EXPECT_EQ(SelectQueryDialog::recordedCell(), QPoint(1, 2));
    SelectQueryDialog again(services, notConnected, {"osoby"});
    again.findChild<QAction*>("RosncoASC1")->trigger();
    EXPECT_EQ(again.findChild<QTableWidget*>("StringGrid1")->item(2, 1)->text(), "ASC");
}

TEST(SelectQueryEditor, OkNeedsATableAndGivesTheStatementCancelGivesNothing)
{
    FakeEditorServices services;
    MySqlConnection notConnected;
    SelectQueryDialog dialog(services, notConnected, {"osoby", "adresy"});
    auto* ok = dialog.findChild<QPushButton*>("SpeedButton2");
    // OK starts disabled until at least one table is picked in ListBox1.
    EXPECT_FALSE(ok->isEnabled());
    Modal::queue("select_query", [](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("ListBox1");
        list->item(1)->setSelected(true);
        list->item(0)->setSelected(true);
        auto* grid = d->findChild<QTableWidget*>("StringGrid1");
        // Column 0 holds the field osoby.id with the condition >5 in row 1; column 1 holds
        // suma:a+b sorted ASC, which becomes (a+b) AS `suma` and ORDER BY `suma` ASC.
        setCell(grid, 0, 0, "osoby.id");
        setCell(grid, 1, 0, ">5");
        setCell(grid, 0, 1, "suma:a+b");
        setCell(grid, 2, 1, "ASC");
        // SpeedButton4 records the help page select_query.html and SpeedButton2 accepts.
        d->findChild<QPushButton*>("SpeedButton4")->click();
        d->findChild<QPushButton*>("SpeedButton2")->click();
    });
    // The tables in list order, not in the order they were picked.
    EXPECT_EQ(dialog.getQuery(),
              "SELECT osoby.id, (a+b) AS `suma` FROM osoby, adresy WHERE (osoby.id>5) ORDER BY `suma` ASC");
    EXPECT_EQ(services.helpPages, QStringList {"select_query.html"});

    SelectQueryDialog cancelled(services, notConnected, {"osoby"});
    Modal::queue("select_query", [](QDialog* d) {
        d->findChild<QListWidget*>("ListBox1")->item(0)->setSelected(true);
        // SpeedButton3 cancels, so getQuery gives an empty string even though a table is picked.
        d->findChild<QPushButton*>("SpeedButton3")->click();
    });
    EXPECT_EQ(cancelled.getQuery(), "");
}

TEST(CreateTableBuilder, TypePicksAppendToTheRecordedCell)
{
    FakeEditorServices services;
    CreateTableDialog::resetRecordedCell();
    CreateTableDialog dialog(services);
    auto* grid = dialog.findChild<QTableWidget*>("StringGrid1");
    ASSERT_EQ(grid->rowCount(), 5);
    ASSERT_EQ(grid->columnCount(), 200);
    // The table name edit starts as "nowa", the name that appears in the statement.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("Edit971")->text(), "nowa");
    EXPECT_EQ(dialog.findChild<QMenu*>("pole")->actions().size(), 24);
    setCell(grid, 0, 0, "id");
    grid->setCurrentCell(1, 0);
    // A second pick appends instead of replacing, so the type cell reads INTINT.
    dialog.findChild<QAction*>("INT1")->trigger();
    dialog.findChild<QAction*>("INT1")->trigger();
    setCell(grid, 0, 1, "opis");
    grid->setCurrentCell(1, 1);
    dialog.findChild<QAction*>("VARCHAR1")->trigger();
    // Row 2 holds the length and row 4 the default; the quote inside the default is doubled in the
    // statement.
    setCell(grid, 2, 1, "40");
    setCell(grid, 4, 1, "it's");
    Modal::queue("create_TABLE", [](QDialog* d) {
        d->findChild<QPushButton*>("SpeedButton4")->click();
        // Return in the name edit accepts the dialog after the help button has been pressed.
        Kit::key(d->findChild<QLineEdit*>("Edit971"), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.getCreateStatement(), "CREATE TABLE nowa (id INTINT, opis VARCHAR(40) DEFAULT 'it''s')");
    // The help page is recorded as "create_table", lower case, unlike the dialog name
    // create_TABLE.
    EXPECT_EQ(services.helpPages, QStringList {"create_table"});
    // The recorded cell is the last one a type was picked in: column 1, row 1.
    EXPECT_EQ(CreateTableDialog::recordedCell(), QPoint(1, 1));

    CreateTableDialog cancelled(services);
    // A rejected dialog gives an empty statement.
    Modal::queue("create_TABLE", [](QDialog* d) { d->reject(); });
    EXPECT_EQ(cancelled.getCreateStatement(), "");
}

TEST(PagedResults, OkGivesThePageWithTheShippedTemplate)
{
    FakeEditorServices services;
    // Only the file name lista.php, without its folder, goes into the script's $file_url.
    services.path = "/strony/lista.php";
    // Of these settings, host, user and the empty password show up in the mysqli_connect call
    // checked below.
    PagedResultsDialog dialog(services, "SELECT * FROM t", {"localhost", "jan", "", "sklep", false});
    Modal::queue("zapwyb", [](QDialog* d) {
        // The value 20 appears as $show_ile=20 in the script.
        d->findChild<QSpinBox*>("SpinEdit1")->setValue(20);
        d->findChild<QPushButton*>("SpeedButton4")->click();
        d->findChild<QPushButton*>("SpeedButton2")->click();
    });
    const QString script = dialog.getPagedQueryScript();
    // Lines inside the script are separated by a lone CR, with CR LF around the table tags, as the
    // expected strings show.
    EXPECT_TRUE(script.startsWith("<TABLE>\r\n\r<?php\r$polaczenie=mysqli_connect(\"localhost\",\"jan\",\"\");\r"))
        << script.toStdString();
    EXPECT_TRUE(script.contains("$file_url=\"lista.php\";\r$show_ile=20;\r$query=\"SELECT * FROM t\";\r"
                                "$rowek=\"<tr><td>||rzad|pole1||</td><td>||rzad|pole2||</td></tr>\r\n\";\r\r"));
    EXPECT_TRUE(script.contains("mysqli_fetch_assoc"));
    EXPECT_TRUE(script.endsWith("?>\r\n\r</TABLE>\r\n")) << script.toStdString();
    EXPECT_EQ(services.helpPages, QStringList {"zapwyb"});
}

TEST(PagedResults, AMissingTemplateIsReportedAndNothingIsGiven)
{
    Kit::freshProgramDir();
    // With the shipped template removed, the dialog shows an error box naming tbl_show.php and
    // gives nothing even when accepted.
    ASSERT_TRUE(QFile::remove(DataPaths::under("\\dane\\ktpl\\tbl_show.php")));
    FakeEditorServices services;
    PagedResultsDialog dialog(services, "SELECT 1", {});
    Modal::queue("zapwyb", [](QDialog* d) { d->accept(); });
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok, "tbl_show.php");
    EXPECT_EQ(dialog.getPagedQueryScript(), "");
}

TEST(HtmlExport, OkInsertsTheRowsThroughThePattern)
{
    FakeEditorServices services;
    ResultTable table;
    // A field name that holds "|" shows that names are inserted exactly as written.
    table.fields = {"id", "a|b"};
    table.appendRecord({"1", "x"});
    table.appendRecord({"2", "<b>y</b>"});
    HtmlExportDialog dialog(services, table);
    Modal::queue("dbexpf", [](QDialog* d) {
        d->findChild<QSpinBox*>("SpinEdit1")->setValue(0);
        d->findChild<QSpinBox*>("JvSpinEdit1")->setValue(30);
        // {N} takes column N of each row, and {2}, which has no column, is left as written; the
        // first output row is built from the field names.
        d->findChild<DocumentEditor*>("SynEdit3")->setText("<tr><td>{1}</td><td>{0}</td><td>{2}</td></tr>");
        d->findChild<QPushButton*>("SpeedButton4")->click();
        d->findChild<QPushButton*>("SpeedButton2")->click();
    });
    dialog.exportResults();
    EXPECT_EQ(services.inserted, QStringList {"<TABLE>\r\n"
                                              "<tr><td>a|b</td><td>id</td><td>{2}</td></tr>\r\n"
                                              "<tr><td>x</td><td>1</td><td>{2}</td></tr>\r\n"
                                              "<tr><td><b>y</b></td><td>2</td><td>{2}</td></tr>\r\n"
                                              "</TABLE>\r\n"
                                              + QString(kCaret)});
    EXPECT_EQ(services.helpPages, QStringList {"dbexpf"});
}

// A keyboard user tabs to a button and presses Return: on "&Anuluj" the
// dialog gives nothing; on another button (one that only adds to the text
// or shows help) Enter stays OK and gives the dialog's text.
TEST(DatabaseDialogs, ReturnOnAnulujGivesNothingAndOnAnotherButtonIsOk)
{
    FakeEditorServices services;
    MySqlConnection notConnected;
    ResultTable table;
    table.fields = {"id"};
    table.appendRecord({"1"});
    // Each case gives a dialog's registered name, its cancel button and one other button to press
    // with Return.
    const struct {
        const char* dialog;
        const char* cancel;
        const char* other;
        // Runs the dialog as its command does; what it gave, empty for nothing.
        std::function<QString()> run;
    } cases[] = {
        {"query", "SpeedButton2", "Button2", [&] {
             // The query builder gives its result through services.inserted rather than a return
             // value, so the case returns that.
             QueryBuilderDialog d(services);
             Modal::exec(&d);
             return services.inserted.join("");
         }},
        {"select_query", "SpeedButton3", "SpeedButton4", [&] {
             SelectQueryDialog d(services, notConnected, {"osoby"});
             return d.getQuery();
         }},
        {"create_TABLE", "SpeedButton3", "SpeedButton4", [&] { return CreateTableDialog(services).getCreateStatement(); }},
        {"zapwyb", "SpeedButton3", "SpeedButton4", [&] {
             return PagedResultsDialog(services, "SELECT 1", {}).getPagedQueryScript();
         }},
        {"dbexpf", "SpeedButton3", "SpeedButton4", [&] {
             HtmlExportDialog(services, table).exportResults();
             return services.inserted.join("");
         }},
    };
    // Each dialog is run twice, once per button, with the inserted text cleared before each run.
    for (const auto& c : cases) {
        for (const char* button : {c.cancel, c.other}) {
            SCOPED_TRACE(std::string(c.dialog) + " " + button);
            services.inserted.clear();
            Modal::queue(c.dialog, [&](QDialog* d) {
                // The dialog is shown so that focus and key events can reach the button.
                d->show();
                if (auto* list = d->findChild<QListWidget*>("ListBox1"))
                    list->item(0)->setSelected(true); // the select editor's OK needs a table
                if (auto* e = d->findChild<DocumentEditor*>("SynEdit1"); e && QByteArray(c.dialog) == "query")
                    e->setText("SELECT 1");
                auto* b = d->findChild<QPushButton*>(button);
                ASSERT_TRUE(b);
                // The focus check below makes sure Return goes to this button and not to the
                // editor or the list.
                b->setFocus(Qt::TabFocusReason);
                ASSERT_EQ(d->focusWidget(), b);
                Kit::key(b, Qt::Key_Return);
                EXPECT_FALSE(d->isVisible());
            });
            const QString given = c.run();
            // Only the cancel button gives an empty result; the other button gives the dialog's
            // text.
            EXPECT_EQ(given.isEmpty(), button == c.cancel) << given.toStdString();
        }
    }
}

TEST(CodeBoxes, TheDatabaseToolsCodeBoxesHaveNoGutter)
{
    FakeEditorServices services;
    // A document's editor keeps its bookmark margin.
    DocumentEditor document;
    // This is nonzero, so the zero widths below come from how the boxes are set up and not from
    // the editor type.
    EXPECT_GT(document.gutterWidth(), 0);

    QWidget mysqlPage;
    QWidget resultsPage;
    MySqlConnection notConnected;
    // The panel builds its SQL box on mysqlPage, which is why "sql" is looked up on that page.
    DatabasePanel panel(&mysqlPage, &resultsPage, services, notConnected);
    QueryBuilderDialog builder(services);
    PagedResultsDialog paged(services, "SELECT 1", {});
    HtmlExportDialog exported(services, ResultTable {});
    const struct {
        QWidget* owner;
        const char* name;
    } boxes[] = {
        {&mysqlPage, "sql"},
        {&builder, "SynEdit1"},
        {&paged, "SynEdit1"},
        {&paged, "SynEdit2"},
        {&paged, "SynEdit3"},
        {&exported, "SynEdit1"},
        {&exported, "SynEdit2"},
        {&exported, "SynEdit3"},
    };
    // Every listed box must exist and have zero gutter width; the owner and name printed with a
    // failure show which box it was.
    for (const auto& box : boxes) {
        auto* editor = box.owner->findChild<DocumentEditor*>(box.name);
        ASSERT_TRUE(editor) << box.owner->objectName().toStdString() << " " << box.name;
        EXPECT_EQ(editor->gutterWidth(), 0) << box.owner->objectName().toStdString() << " " << box.name;
    }
}

} // namespace
