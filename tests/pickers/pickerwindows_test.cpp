/*
 * Drives the picker windows and dialogs with simulated mouse clicks and keys against
 * FakeEditorServices, whose inserted, helpPages and mainPage fields record or steer what the
 * pickers do, with a real DocumentEditor as the open document. Modeless windows come from
 * Pickers::show* calls and are deleted by the tests. The modal dialogs are run by Pickers::run*,
 * and the steps inside them are queued beforehand through Modal::queue under the dialog's name.
 * Queued callbacks are used in the order the runs happen, and checks on what was inserted follow
 * the run call.
 */
#include "editor/dialogs/pickers/pickerwindows.h"
#include "editor/text/documenteditor.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Scrolls first so the item's rectangle lies inside the viewport, and sends the clicks to the
// viewport, where the items are painted.
void doubleClick(QAbstractItemView* view, const QModelIndex& index)
{
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    // A first click selects, as the user's double click does.
    Kit::click(view->viewport(), Qt::LeftButton, {}, at);
    Kit::doubleClick(view->viewport(), Qt::LeftButton, {}, at);
}

// services.editor points at the fixture's editor so the fake has an open document; a test sets it
// to null to have none.
struct PickerTest : ::testing::Test {
    FakeEditorServices services;
    DocumentEditor editor;
    void SetUp() override { services.editor = &editor; }
};

TEST_F(PickerTest, ScriptTreeInsertsOnlyBelowTheTopLevel)
{
    // QPointer turns null once the window is deleted, which the poll after close relies on.
    QPointer<ScriptElementsWindow> w = Pickers::showScriptElements(services);
    ASSERT_TRUE(w);
    // While the window exists, a second call returns the same one.
    EXPECT_EQ(Pickers::showScriptElements(services), w.data()) << "one window while it is open";
    QTreeWidget* tree = w->findChild<QTreeWidget*>("TreeView1");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Kit::click(w->findChild<QToolButton*>("SpeedButton1"));

    QTreeWidgetItem* top = tree->topLevelItem(0);
    ASSERT_EQ(top->text(0), "JavaScript");
    doubleClick(tree, tree->indexFromItem(top));
    // A top-level item inserts nothing.
    EXPECT_TRUE(services.inserted.isEmpty());

    QTreeWidgetItem* leaf = top->child(0);
    tree->expandAll(); // the double click folded the branch
    doubleClick(tree, tree->indexFromItem(leaf));
    // A leaf inserts its own text, bar included.
    EXPECT_EQ(services.inserted, QStringList({leaf->text(0)}));
    EXPECT_TRUE(leaf->text(0).contains(u'|'));

    // Without a document nothing is inserted.
    services.editor = nullptr;
    doubleClick(tree, tree->indexFromItem(leaf));
    // With no editor the count stays at one.
    EXPECT_EQ(services.inserted.size(), 1);

    Kit::click(w->findChild<QToolButton*>("SpeedButton2"));
    // SpeedButton2 folds the top item, and SpeedButton3 asks for a help page by its file name.
    EXPECT_FALSE(top->isExpanded());
    Kit::click(w->findChild<QToolButton*>("SpeedButton3"));
    EXPECT_EQ(services.helpPages, QStringList({"elementy.html"}));

    w->close();
    // The poll waits until the closed window has been deleted; a new call then makes a fresh
    // window, which is deleted here.
    QTRY_VERIFY(!w);
    EXPECT_NE(Pickers::showScriptElements(services), nullptr);
    delete Pickers::showScriptElements(services);
}

TEST_F(PickerTest, ACharacterClickInsertsItsHtmlAndTheWindowStays)
{
    SpecialCharactersWindow* first = Pickers::showSpecialCharacters(services);
    SpecialCharactersWindow* second = Pickers::showSpecialCharacters(services);
    // Unlike the script tree, each call makes a new character window.
    EXPECT_NE(first, second);
    delete second;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    auto* list = first->findChild<QTreeWidget*>("ListView1");
    QTreeWidgetItem* copy = list->findItems("©", Qt::MatchExactly).value(0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text(1), "&copy;");
    const QPoint at = list->visualItemRect(copy).center();
    // A single click is enough to insert: two clicks insert the same HTML twice, and the window
    // stays open.
    Kit::click(list->viewport(), Qt::LeftButton, {}, at);
    Kit::click(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(services.inserted, QStringList({"&copy;", "&copy;"}));
    EXPECT_TRUE(first->isVisible());
    delete first;
}

TEST_F(PickerTest, BehindThePreviewAScriptElementInsertsNothingWhileACharacterDoes)
{
    QPointer<ScriptElementsWindow> w = Pickers::showScriptElements(services);
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTreeWidget* tree = w->findChild<QTreeWidget*>("TreeView1");
    QTreeWidgetItem* leaf = tree->topLevelItem(0)->child(0);
    ASSERT_TRUE(leaf);
    // The same steps as doubleClick, but by item, expanding first because an earlier double click
    // can fold the branch.
    const auto doubleClickLeaf = [&] {
        tree->expandAll();
        tree->scrollToItem(leaf);
        const QPoint at = tree->visualItemRect(leaf).center();
        // A first click selects, as the user's double click does.
        Kit::click(tree->viewport(), Qt::LeftButton, {}, at);
        Kit::doubleClick(tree->viewport(), Qt::LeftButton, {}, at);
    };

    // With the main page set to the preview, the double click inserts nothing and asks for no page
    // change; the diagram page behaves the same.
    services.mainPage = QStringLiteral("tbs_preview");
    doubleClickLeaf();
    EXPECT_TRUE(services.inserted.isEmpty());
    EXPECT_TRUE(services.mainPagesShown.isEmpty());
    services.mainPage = QStringLiteral("tbs_diagram");
    doubleClickLeaf();
    EXPECT_TRUE(services.inserted.isEmpty());
    // The leaf inserts only once the edit page is set.
    services.mainPage = QStringLiteral("tbs_edit");
    doubleClickLeaf();
    EXPECT_EQ(services.inserted, QStringList({leaf->text(0)}));
    delete w;

    // The special characters have no such condition.
    services.inserted.clear();
    // The character list inserts even with the preview page set.
    services.mainPage = QStringLiteral("tbs_preview");
    SpecialCharactersWindow* chars = Pickers::showSpecialCharacters(services);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chars));
    auto* list = chars->findChild<QTreeWidget*>("ListView1");
    QTreeWidgetItem* copy = list->findItems("©", Qt::MatchExactly).value(0);
    ASSERT_TRUE(copy);
    Kit::click(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(copy).center());
    EXPECT_EQ(services.inserted, QStringList({"&copy;"}));
    delete chars;
}

TEST_F(PickerTest, AMissingDataFileFailsTheWindow)
{
    Kit::freshProgramDir();
    // Removing the character data file makes the window's constructor throw.
    QFile::remove(DataPaths::data("znaki/spechar.dat"));
    EXPECT_THROW(SpecialCharactersWindow w(services), std::runtime_error);
}

TEST_F(PickerTest, AFastScriptGoesInWholeInsideScriptAndTheDialogCloses)
{
    Kit::freshProgramDir();
    const QString folder = DataPaths::data("szybkie_skrypty");
    // The folder is emptied so that only the two files saved here are listed.
    for (const QString& f : QDir(folder).entryList(QDir::Files))
        QFile::remove(folder + "/" + f);
    ASSERT_TRUE(TextFile::saveText(folder + "/Lub.js", "\nif (a || b) go();\n// "));
    ASSERT_TRUE(TextFile::saveText(folder + "/Inny.JS", "\nx();\n"));

    bool closed = false;
    // The callback gets the dialog while runFastScripts is running, and shows it so the clicks
    // reach a visible list.
    Modal::queue("fastscripts", [&](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("ListBox1");
        ASSERT_EQ(list->count(), 2);
        // Sorted without regard to case: "Inny" comes before "Lub".
        EXPECT_EQ(list->item(0)->text(), "Inny");
        EXPECT_EQ(list->item(1)->text(), "Lub");
        d->show();
        doubleClick(list, list->model()->index(1, 0));
        // closed is read right after the double click, so the dialog must already be hidden when
        // the click handling returns.
        closed = !d->isVisible();
    });
    Pickers::runFastScripts(services);
    EXPECT_TRUE(closed);
    // The file's text arrives with CRLF line ends and a line end added after the final "// ", so
    // "-->" starts its own line; the bars stay whole and the caret marker follows.
    EXPECT_EQ(services.inserted,
              QStringList({QString("<SCRIPT LANGUAGE=\"JavaScript\"><!--\r\nif (a || b) go();\r\n// \r\n--></SCRIPT>")
                           + QChar(0xE000)}));
}

TEST_F(PickerTest, ThePhpLibraryOpensOnItsSecondCategoryAndEnterInserts)
{
    QString caption, opened;
    QStringList listed;
    Modal::queue("addfunct", [&](QDialog* d) {
        caption = d->windowTitle();
        auto* box = d->findChild<QComboBox*>("ComboBox1");
        auto* list = d->findChild<QListWidget*>("ListBox1");
        opened = box->currentText();
        // The combo opens on the item at index 1, the second category.
        EXPECT_EQ(opened, box->itemText(1));
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        Kit::click(d->findChild<QPushButton*>("SpeedButton3"));
        // Another category typed into the box lists its functions.
        box->setEditText(box->itemText(0));
        EXPECT_TRUE(list->findItems("int strlen(string str)", Qt::MatchExactly).size() == 1);
        list->setCurrentRow(0);
        // Return with row 0 current inserts that row's function and closes the dialog.
        Kit::key(list, Qt::Key_Return);
    });
    Pickers::runPhpFunctions(services);
    EXPECT_EQ(caption, "Funkcje: PHP");
    EXPECT_FALSE(listed.isEmpty());
    EXPECT_EQ(services.helpPages, QStringList({"ssi.html"}));
    EXPECT_EQ(services.inserted, QStringList({"int strlen(string str)"}));

    // Esc closes with nothing inserted; Enter without a selection only closes.
    Modal::queue("addfunct", [&](QDialog* d) { Kit::key(d->findChild<QListWidget*>("ListBox1"), Qt::Key_Escape); });
    Modal::queue("addfunct", [&](QDialog* d) { Kit::key(d->findChild<QListWidget*>("ListBox1"), Qt::Key_Enter); });
    Pickers::runPhpFunctions(services);
    Pickers::runPhpFunctions(services);
    // Neither run adds an insertion.
    EXPECT_EQ(services.inserted.size(), 1);
}

// With a function picked, Return on "&Zamknij" once the user has tabbed
// there closes without inserting; on "&Wstaw" it inserts.
TEST_F(PickerTest, ReturnOnTheFunctionLibrarysCloseButtonInsertsNothing)
{
    // SpeedButton2 is expected to insert nothing and SpeedButton1 one function, as the check at
    // the end of the loop says.
    for (const char* name : {"SpeedButton2", "SpeedButton1"}) {
        SCOPED_TRACE(name);
        bool closed = false;
        Modal::queue("addfunct", [&](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("ListBox1");
            d->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
            // Clicking row 0 picks a function first, so only the button decides the outcome.
            Kit::click(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
            auto* button = d->findChild<QPushButton*>(name);
            // At most ten Tab presses; if focus never reaches the button, the ASSERT below fails
            // instead of the loop running on.
            for (int i = 0; i < 10 && d->focusWidget() != button; ++i)
                Kit::key(d, Qt::Key_Tab);
            ASSERT_EQ(d->focusWidget(), button);
            Kit::key(button, Qt::Key_Return);
            closed = !d->isVisible();
        });
        services.inserted.clear();
        Pickers::runPhpFunctions(services);
        EXPECT_TRUE(closed);
        EXPECT_EQ(services.inserted.size(), QByteArray(name) == "SpeedButton1" ? 1 : 0);
    }
}

} // namespace
