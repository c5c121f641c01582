/*
 * Tests editor commands run by name through the window's CommandTable in a TypingWindow. Covered
 * are the enablement of edit actions in each state, clipboard, undo and redo, bookmarks kept per
 * document, the line-number and column-mode toggles, and picker dialogs that insert text.
 * Modal::queue answers a named dialog before the command that opens it runs. The system clipboard
 * is shared, so tests that fill it clear it at the end.
 */
#include "editor/dialogs/pickers/pickersbridge.h"
#include "editor/dialogs/pickers/pickerwindows.h"
#include "editor/window/commandtable.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "tests/typing/typingwindow.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

bool enabled(TypingWindow& w, const char* action)
{
    // Enablement is refreshed before reading it, and the action must exist because it is
    // dereferenced at once.
    w.window->updateActions();
    return w.window->commands().action(QString::fromLatin1(action))->isEnabled();
}

TEST(EditCommands, EnablingFollowsTheDocumentThePageTheSelectionTheClipboardAndTheHistory)
{
    TypingWindow w;
    const char* all[] = {"EditUndo1", "Action1", "EditCut1", "EditCopy1", "EditPaste1", "EditDelete1",
                         "EditSelectAll1", "ToolbarButton978", "ToolbarButton977", "ToolbarButton979"};
    struct State {
        const char* name;
        std::function<void()> set;
        QStringList on;
    };
    // States run in order and build on each other, e.g. "selection" selects within the "abc"
    // loaded before, and "redo available" undoes the "x" typed in the state before it.
    const State states[] = {
        {"no selection, empty clipboard, nothing to undo",
         [&] {
             QGuiApplication::clipboard()->clear();
             w.editor()->loadText("abc");
         },
         {"EditSelectAll1"}},
        {"selection",
         [&] { w.editor()->setSelection({1, 1}, {1, 3}); },
         {"EditCut1", "EditCopy1", "EditDelete1", "EditSelectAll1", "ToolbarButton978", "ToolbarButton977"}},
        {"clipboard",
         [&] {
             w.editor()->setCaret(1, 1);
             QGuiApplication::clipboard()->setText("schowek");
         },
         {"EditPaste1", "EditSelectAll1", "ToolbarButton979"}},
        {"undo available",
         [&] {
             QGuiApplication::clipboard()->clear();
             w.type("x");
         },
         {"EditUndo1", "EditSelectAll1"}},
        {"redo available",
         [&] { w.window->commands().run("EditUndo1Execute"); },
         {"Action1", "EditSelectAll1"}},
        {"preview page",
         [&] {
             w.editor()->selectAll();
             QGuiApplication::clipboard()->setText("schowek");
             // On the preview page every checked action is off, even with a selection and
             // clipboard text.
             w.window->findChild<QTabWidget*>("pgcntrl_main")->setCurrentWidget(w.window->findChild<QWidget*>("tbs_preview"));
         },
         {}},
    };
    for (const State& s : states) {
        s.set();
        for (const char* a : all)
            EXPECT_EQ(enabled(w, a), s.on.contains(QString::fromLatin1(a))) << s.name << ": " << a;
    }
    // Back on the edit page the selectAll selection is still there, so cut is enabled again.
    w.window->findChild<QTabWidget*>("pgcntrl_main")->setCurrentWidget(w.window->findChild<QWidget*>("tbs_edit"));
    EXPECT_TRUE(enabled(w, "EditCut1"));

    // No document at all.
    w.editor()->setModified(false);
    // Closing the only document leaves no current editor, and then every checked action must be
    // off.
    w.window->commands().run("Zamknijplik1Click");
    ASSERT_EQ(w.window->CurrentEditor(), nullptr);
    for (const char* a : all)
        EXPECT_FALSE(enabled(w, a)) << "no document: " << a;
    QGuiApplication::clipboard()->clear();
}

TEST(EditCommands, CutCopyPasteDeleteUndoRedoAndSelectAllActOnTheCurrentEditor)
{
    TypingWindow w;
    CommandTable& t = w.window->commands();
    w.editor()->loadText("jeden dwa");
    // From column 1 to column 6 covers the five letters of "jeden", so the end column is not
    // included.
    w.editor()->setSelection({1, 1}, {1, 6});
    t.run("EditCut1Execute");
    EXPECT_EQ(w.editor()->text(), " dwa");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "jeden");
    // Column 5 is just past " dwa", so the paste goes to the end of the line.
    w.editor()->setCaret(1, 5);
    t.run("EditPaste1Execute");
    EXPECT_EQ(w.editor()->text(), " dwajeden");
    t.run("EditUndo1Execute");
    EXPECT_EQ(w.editor()->text(), " dwa");
    t.run("Action1Execute");
    EXPECT_EQ(w.editor()->text(), " dwajeden");
    t.run("EditSelectAll1Execute");
    t.run("EditCopy1Execute");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), " dwajeden");
    t.run("EditDelete1Execute");
    EXPECT_EQ(w.editor()->text(), "");
    QGuiApplication::clipboard()->clear();
}

TEST(EditCommands, BookmarksBelongToTheirDocument)
{
    TypingWindow w;
    CommandTable& t = w.window->commands();
    DocumentEditor* first = w.editor();
    first->loadText("a\nbbbbbb\nc");
    first->setCaret(2, 4);
    // Each document gets bookmark 3 at its own place: (2,4) in the first, (3,2) in the second.
    t.run("N310Click"); // set 3

    w.window->services().newDocument();
    DocumentEditor* second = w.editor();
    ASSERT_NE(first, second);
    second->loadText("x\ny\nz");
    second->setCaret(3, 2);
    t.run("N310Click");
    second->setCaret(1, 1);

    w.window->findChild<QTabWidget*>("pgcntrl_docs")->setCurrentIndex(0);
    ASSERT_EQ(w.editor(), first);
    first->setCaret(1, 1);
    t.run("N311Click"); // go to 3
    EXPECT_EQ(first->caret(), (TextPos {2, 4}));
    // Going to a bookmark that was never set leaves the caret where it is.
    t.run("N92Click"); // 9 was never set
    EXPECT_EQ(first->caret(), (TextPos {2, 4}));

    w.window->findChild<QTabWidget*>("pgcntrl_docs")->setCurrentIndex(1);
    t.run("N311Click");
    EXPECT_EQ(second->caret(), (TextPos {3, 2}));
}

TEST(EditCommands, LineNumbersAndColumnModeChangeTheCurrentEditorAtOnce)
{
    TypingWindow w;
    CommandTable& t = w.window->commands();
    // Setting and editor both start with numbers on, so the first toggle turns off the setting,
    // the editor and the check mark together.
    w.settings().ShowLineNumbers = true;
    w.editor()->setLineNumbersVisible(true);
    QAction* numbers = t.action("linie_ch");
    QAction* columns = t.action("columns");

    t.run("linie_chExecute");
    EXPECT_FALSE(w.settings().ShowLineNumbers);
    EXPECT_FALSE(w.editor()->lineNumbersVisible());
    EXPECT_FALSE(numbers->isChecked());
    t.run("linie_chExecute");
    EXPECT_TRUE(w.editor()->lineNumbersVisible());

    t.run("columnsExecute");
    EXPECT_TRUE(w.editor()->columnSelectionMode());
    EXPECT_TRUE(columns->isChecked());
    w.window->services().newDocument();
    // Opening the menu refreshes the check marks: the new editor is not in column mode, and it
    // shows numbers because the second toggle turned them back on.
    emit w.window->findChild<QMenu*>("menu_doc")->aboutToShow();
    EXPECT_FALSE(columns->isChecked()) << "the mark shows the current editor";
    EXPECT_TRUE(numbers->isChecked());
}

// The pickers insert through the program's InsertText.
TEST(PickersInTheProgram, AFastScriptKeepsItsBarsAndASnippetPutsTheCaretAtItsMarker)
{
    Kit::freshProgramDir();
    // The script file is written before the window is built, and the script itself contains "||";
    // textWithCaret marks the caret with "|", so the expected text shows those bars are kept.
    ASSERT_TRUE(TextFile::saveText(DataPaths::data("szybkie_skrypty") + "/00 Lub.js", "\nif (a || b) go();\n// "));
    TypingWindow w([](EntryPoints& ep) { InstallPickers(ep); });

    Modal::queue("fastscripts", [](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("ListBox1");
        list->setCurrentRow(0);
        emit list->itemDoubleClicked(list->item(0));
    });
    w.window->commands().run("ToolbarButton9753Click");
    EXPECT_EQ(w.textWithCaret(), "<SCRIPT LANGUAGE=\"JavaScript\"><!--\nif (a || b) go();\n// \n--></SCRIPT>|");

    w.editor()->loadText("");
    w.window->commands().run("ToolbarButton9749Click");
    // The snippet window is found as a child of the main window and closed afterwards so it does
    // not stay open.
    auto* tree = w.window->findChild<QTreeWidget*>("TreeView1");
    ASSERT_TRUE(tree);
    QTreeWidgetItem* alert = tree->topLevelItem(0)->child(0);
    ASSERT_EQ(alert->text(0), "alert(\"|\");");
    tree->setCurrentItem(alert);
    // The snippet's "|" marks where the caret goes, so after insertion the text reads the same
    // with the caret at that marker.
    emit tree->itemDoubleClicked(alert, 0);
    EXPECT_EQ(w.textWithCaret(), "alert(\"|\");");
    tree->window()->close();

    Modal::queue("addfunct", [](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("ListBox1");
        list->setCurrentRow(0);
        // This dialog is answered with Return on the chosen row, not a double-click, and the caret
        // ends after the inserted text.
        Kit::key(list, Qt::Key_Return);
    });
    w.editor()->loadText("");
    w.window->commands().run("ToolbarButton9754Click");
    EXPECT_EQ(w.textWithCaret(), "int count(mixed var)|");
}

} // namespace
