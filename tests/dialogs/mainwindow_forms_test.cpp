// The form, list, script and media commands in the real main window, with
// the program's own features installed.
#include "editor/features.h"
#include "editor/text/documenteditor.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "platform/ui/modal.h"
#include "tests/support/kit.h"
#include "tests/support/programwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Each test gets the real main window with a new empty document; editor points into that window
// and is valid only while it lives.
class FormsInTheMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        window = Kit::programWindow();
        window->services().newDocument();
        ASSERT_NE(window->CurrentEditor(), nullptr);
        editor = window->CurrentEditor();
    }
    // Resetting destroys the window and with it the document editor.
    void TearDown() override { window.reset(); }

    // Looks an action up by object name in the command table, reporting the missing name.
    QAction* action(const char* name)
    {
        QAction* a = window->commands().action(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    std::unique_ptr<MainWindow> window;
    DocumentEditor* editor = nullptr;
};

} // namespace

TEST_F(FormsInTheMainWindow, EveryMenuItemAndButtonOpensItsDialog)
{
    // Each menu item and its toolbar button are paired with the name of the modal they must open;
    // several share one dialog.
    const std::pair<const char*, const char*> rows[] = {
        {"Edytorformularzy1", "editforms"},
        {"ToolbarButton9742", "editforms"},
        {"Okienkotekstowe1", "fmem"},
        {"ToolbarButton9743", "fmem"},
        {"Edytorlistwyboru1", "flist"},
        {"ToolbarButton9744", "flist"},
        {"Wyliczeniaidefinicje1", "wylicz"},
        {"ToolbarButton9745", "wylicz"},
        {"Skrypt1", "script"},
        {"ToolbarButton9746", "script"},
        {"Noweoknoprzegldarki1", "openfr"},
        {"ToolbarButton9747", "openfr"},
        {"Oknodialogowe1", "jsdialog"},
        {"ToolbarButton9748", "jsdialog"},
        {"ToolbarButton9750", "insert_snd"},
        {"ToolbarButton9751", "flashins"},
        {"ToolbarButton9752", "linia"},
    };
    const QString before = editor->text();
    for (const auto& [row, dialog] : rows) {
        SCOPED_TRACE(row);
        bool opened = false;
        // The callback marks the dialog as opened and rejects it, so no command changes the
        // document.
        Modal::queue(dialog, [&opened](QDialog* d) {
            opened = true;
            d->reject();
        });
        QAction* a = action(row);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        EXPECT_TRUE(opened);
    }
    // An empty queue shows each trigger consumed exactly its own callback.
    EXPECT_TRUE(Modal::pending().isEmpty());
    EXPECT_EQ(editor->text(), before);
    // Menu texts keep their "&" accelerator.
    EXPECT_EQ(action("Edytorformularzy1")->text(), "&Edytor formularzy");
    EXPECT_EQ(action("Noweoknoprzegldarki1")->text(), "&Nowe okno przeglądarki");
}

TEST_F(FormsInTheMainWindow, FormWrapsTheSelectionAndLeavesTheCaretBeforeTheEndTag)
{
    editor->setText("<P>\nstare | pole\n</P>");
    // Columns are 1-based: "stare | pole" is 12 characters, so 1 to 13 selects exactly that text.
    editor->setSelection({2, 1}, {2, 13});
    Modal::queue("editforms", [](QDialog* d) {
        auto* catalogue = d->findChild<QListWidget*>("TreeView1");
        d->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
        catalogue->setCurrentRow(8);
        d->findChild<QLineEdit*>("Edit1")->setText("ok");
        Kit::click(d->findChild<QPushButton*>("SpeedButton5"), Qt::LeftButton);
        Kit::click(d->findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
    });
    action("Edytorformularzy1")->trigger();
    // The form tag and its input go on a line of their own, with the old selection between it and
    // "</FORM>".
    EXPECT_EQ(editor->text(), "<P>\n<FORM ACTION=\"http://\"><INPUT type=\"SUBMIT\" ALIGN=\"\" NAME=\"ok\">\nstare | pole\n</FORM>\n</P>");
    // The caret ends at the start of the "</FORM>" line.
    EXPECT_EQ(editor->caret(), TextPos({4, 1}));
}

TEST_F(FormsInTheMainWindow, ScriptBodyWithBarsArrivesIntact)
{
    editor->setText("if (a || b) c = d | e;");
    editor->selectAll();
    Modal::queue("script", [](QDialog* d) { Kit::click(d->findChild<QPushButton*>("SpeedButton2"), Qt::LeftButton); });
    action("Skrypt1")->trigger();
    // The selected code with its bars goes inside a block comment within the script tag,
    // unchanged.
    EXPECT_EQ(editor->text(), "<SCRIPT LANGUAGE=\"JavaScript\" TYPE=\"text/javascript\">\n       <!--\n"
                              "/*if (a || b) c = d | e;*/\n       -->\n</SCRIPT>");
}

TEST_F(FormsInTheMainWindow, ListReplacesTheSelectionAsOneUndoStep)
{
    editor->setText("x WYBÓR y");
    // Columns 3 to 8 cover "WYBÓR", five characters.
    editor->setSelection({1, 3}, {1, 8});
    Modal::queue("wylicz", [](QDialog* d) {
        d->findChild<QLineEdit*>("Edit1")->setText("pozycja |");
        Kit::click(d->findChild<QToolButton*>("SpeedButton5"), Qt::LeftButton);
        Kit::click(d->findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
    });
    action("Wyliczeniaidefinicje1")->trigger();
    EXPECT_EQ(editor->text(), "x <UL TYPE=\"\">\n   <LI>pozycja |\n</UL> y");
    EXPECT_EQ(editor->caret(), TextPos({3, 6}));
    // One undo restores the selection's text, so the replacement is a single step.
    editor->undo();
    EXPECT_EQ(editor->text(), "x WYBÓR y");
}
