// The table and frame commands in the real main window, with the program's
// own features installed.
#include "editor/dialogs/tables/tabledialogs.h"
#include "editor/features.h"
#include "editor/text/documenteditor.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "platform/core/datapaths.h"
#include "platform/ui/modal.h"
#include "tests/support/kit.h"
#include "tests/support/programwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// Runs the table, frame and CSV import commands in a real main window made by Kit::programWindow.
// Each test's dialog is answered by a handler given to Modal::queue under the dialog's name. The
// fixture writes a three-line page, opens it and keeps its editor. A test then sets the caret or
// selection, queues the handler, runs the command by name through commands() and checks the
// editor's text and caret. TearDown destroys the window, so each test builds its own.
class TablesInTheMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // The CSV import writes its result file in DataPaths::temp and fails when that folder is
        // missing, so the folder is made before any test runs an import.
        ASSERT_TRUE(QDir().mkpath(DataPaths::temp()));
        page = Kit::tempDir() + "/index.html";
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The page is written with CR LF ends. The expected texts below show the editor holding
        // them as single newlines, and the Ctrl+S test expects CR LF on disk again after a save.
        f.write("<BODY>\r\n\"tekst\"\r\n</BODY>\r\n");
        f.close();

        // programWindow also makes a fresh program folder and registry, so a setting changed in
        // one test (EscapeDoubleQuotes) is gone in the next.
        window = Kit::programWindow();
        window->services().openDocument(page);
        ASSERT_NE(window->CurrentEditor(), nullptr);
        // Kept as the page's editor: the CSV tests check that the import's result opens as a
        // different editor.
        editor = window->CurrentEditor();
    }
    void TearDown() override { window.reset(); }

    QString page;
    std::unique_ptr<MainWindow> window;
    DocumentEditor* editor = nullptr;
};

} // namespace

TEST_F(TablesInTheMainWindow, QuickTableLeavesTheCaretAfterTheTableStartTag)
{
    editor->setCaret(1, 7);
    // Accepting the quick table dialog untouched inserts a table of one empty cell.
    Modal::queue("stbl", [](QDialog* d) { d->accept(); });
    ASSERT_TRUE(window->commands().run("ToolbarButton9732Click"));
    EXPECT_EQ(editor->text(), "<BODY><TABLE>\n<TR>\n <TD></TD>\n</TR>\n</TABLE>\n\"tekst\"\n</BODY>");
    EXPECT_EQ(editor->caret(), TextPos({1, 14}));
}

TEST_F(TablesInTheMainWindow, FrameAndIframeIgnoreTheInsertionOptionsAndKeepTheSelection)
{
    // The quotes around tekst come out unchanged even with this set: frames ignore the insertion
    // options.
    window->settings().EscapeDoubleQuotes = true;
    editor->setSelection({2, 1}, {3, 8});
    Modal::queue("frame", [](QDialog* d) {
        d->findChild<QLineEdit*>("Edit1")->setText("m");
        d->accept();
    });
    ASSERT_TRUE(window->commands().run("ToolbarButton9740Click"));
    // The FRAME tag goes in front of the selection's start, and the selected text stays in place.
    EXPECT_EQ(editor->text(), "<BODY>\n<FRAME NAME=\"m\">\"tekst\"\n</BODY>");
    EXPECT_EQ(editor->caret(), TextPos({3, 8}));
    // A single undo removes the whole insertion.
    editor->undo();
    EXPECT_EQ(editor->text(), "<BODY>\n\"tekst\"\n</BODY>");

    editor->setCaret(2, 1);
    Modal::queue("iframe", [](QDialog* d) { d->accept(); });
    ASSERT_TRUE(window->commands().run("ToolbarButton9741Click"));
    // An IFRAME accepted with its defaults writes an empty ALIGN and its end tag at the caret, in
    // front of the quoted text.
    EXPECT_EQ(editor->line(2), "<IFRAME ALIGN=\"\"></IFRAME>\"tekst\"");
}

TEST_F(TablesInTheMainWindow, CsvImportOpensTheResultAsADocument)
{
    QFile csv(Kit::tempDir() + "/dane.csv");
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("a;b\r\n");
    csv.close();
    bool closed = false;
    Modal::queue("import_csv", [&](QDialog* d) {
        d->findChild<QLineEdit*>("FilenameEdit1Edit")->setText(csv.fileName());
        auto* ok = d->findChild<QPushButton*>("SpeedButton1");
        // The click goes through the dialog's window handle at the OK button's centre, mapped into
        // the dialog's coordinates, which is the path the kit allows.
        QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, ok->mapTo(d, ok->rect().center()));
        // A successful import closes the dialog itself.
        closed = !d->isVisible() && d->result() == QDialog::Accepted;
    });
    ASSERT_TRUE(window->commands().run("abeleCSV1Click"));
    EXPECT_TRUE(closed) << "the dialog stayed open after the import";
    ASSERT_NE(window->CurrentEditor(), editor) << "a new document";
    // The result is wynik.txt, opened as a new document.
    EXPECT_EQ(QFileInfo(window->services().documentPath()).fileName(), "wynik.txt");
    // Without the table element, rows are indented three spaces and cells seven.
    EXPECT_EQ(window->CurrentEditor()->text(), "   <TR>\n       <TD>a</TD>\n       <TD>b</TD>\n   </TR>");
}

// The import holds the command keys back while it runs: Ctrl+S pressed in
// the main window saves nothing (and saves once the import is over).
TEST_F(TablesInTheMainWindow, CtrlSDuringTheCsvImportRunsNothing)
{
    // 200000 lines keep the import running long enough for it to emit progress while it works.
    QByteArray big;
    for (int i = 0; i < 200000; ++i)
        big += "pole;drugie pole;trzecie;;\r\n";
    QFile csv(Kit::tempDir() + "/duzy.csv");
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write(big);
    csv.close();
    // The main window is made active first, because keys sent through a window handle reach only
    // the active window's focus widget.
    const auto pressCtrlS = [this] {
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    };
    const auto onDisk = [this] {
        QFile f(page);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = onDisk();

    // Changing the text makes the editor modified, so any save would change the bytes on disk.
    editor->setText("zmieniony");
    Modal::queue("import_csv", [&](QDialog* d) {
        auto* import = qobject_cast<CsvImportDialog*>(d);
        ASSERT_NE(import, nullptr);
        int progress = 0;
        // Ctrl+S is pressed only on the first progress signal, while the import is still running.
        QObject::connect(import, &CsvImportDialog::progressed, import, [&](int) {
            if (++progress == 1)
                pressCtrlS();
        });
        d->findChild<QLineEdit*>("FilenameEdit1Edit")->setText(csv.fileName());
        // Return in the file box starts the import, as the OK button would.
        Kit::key(d->findChild<QLineEdit*>("FilenameEdit1Edit"), Qt::Key_Return);
        EXPECT_GE(progress, 1) << "the import let the window work";
    });
    ASSERT_TRUE(window->commands().run("abeleCSV1Click"));
    EXPECT_EQ(QFileInfo(window->services().documentPath()).fileName(), "wynik.txt");
    // The page on disk is unchanged and the editor is still modified, so the Ctrl+S pressed during
    // the import saved nothing.
    EXPECT_EQ(onDisk(), before);
    EXPECT_TRUE(editor->isModified());

    // The same key outside the import saves.
    window->findChild<QTabWidget*>("pgcntrl_docs")->setCurrentIndex(0);
    // Tab 0 holds the page, so it is the current editor again and the next Ctrl+S goes to it.
    ASSERT_EQ(window->CurrentEditor(), editor);
    pressCtrlS();
    QTRY_VERIFY(!editor->isModified());
    // The single line is saved with a CR LF end.
    EXPECT_EQ(onDisk(), "zmieniony\r\n");
}

TEST_F(TablesInTheMainWindow, FramesEditorInsertsItsBlockAtTheCaret)
{
    editor->setCaret(3, 8);
    Modal::queue("ramker", [](QDialog* d) { d->accept(); });
    ASSERT_TRUE(window->commands().run("ToolbarButton9738Click"));
    EXPECT_TRUE(editor->text().contains("</BODY><!-- Początek opisu ramek -->\n<FRAMESET ROWS=\"17%,*\" BORDER=\"1\">"));
    EXPECT_TRUE(editor->text().endsWith("<!-- Koniec opisu ramek -->\n"));
}
