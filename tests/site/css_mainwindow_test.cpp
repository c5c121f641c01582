// The CSS editor in the program's own main window, with every feature
// installed as main() installs them.
#include "editor/features.h"
#include "editor/help/helpbrowser.h"
#include "editor/services/editorservices.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "platform/ui/modal.h"
#include "tests/support/kit.h"
#include "tests/support/programwindow.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>
#include <ostream>

// Lets GoogleTest print a TextPos as (line, column) when a caret comparison fails.
inline void PrintTo(const TextPos& p, std::ostream* os) { *os << "(" << p.line << ", " << p.column << ")"; }

namespace {

// Each test gets the window built by Kit::programWindow, and TearDown destroys it so no window or
// document carries into the next test.
class CssInTheMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        main = Kit::programWindow();
    }
    void TearDown() override { main.reset(); }

    DocumentEditor* newDocument()
    {
        // updateActions runs after the document opens, so commands that need a document are
        // enabled before the test looks at them.
        main->services().newDocument();
        main->updateActions();
        return main->CurrentEditor();
    }
    QAction* action(const char* name)
    {
        // Commands are looked up by object name in the command table; a missing one is reported
        // with its name.
        QAction* a = main->commands().action(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    static void click(QDialog* d, const char* name)
    {
        Kit::click(d->findChild<QPushButton*>(QString::fromLatin1(name)));
    }

    std::unique_ptr<MainWindow> main;
};

TEST_F(CssInTheMainWindow, StyleAroundTheSelectionIsOneUndoStep)
{
    // With no document open the command is disabled.
    EXPECT_FALSE(action("ToolbarButton9716")->isEnabled()) << "a document command";
    DocumentEditor* doc = newDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(action("ToolbarButton9716")->isEnabled());
    const struct {
        const char* item;
        const char* text;
    } cases[] = {
        {"JakoSPANSTYLE1", "x <SPAN STYLE=\"color: red;\">a||b</SPAN> y"},
        {"Jako1", "x <DIV STYLE=\"color: red;\">a||b</div> y"},
        {"jakoPSTYLEP1", "x <P STYLE=\"color: red;\">a||b</p> y"},
        {"jakoSTYLE1", "x STYLE=\"color: red;\" y"},
        {"jako2", "x { color: red; } y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        doc->loadText("x a||b y");
        // Columns are 1-based with an exclusive end, so {1, 3} to {1, 7} selects "a||b".
        doc->setSelection({1, 3}, {1, 7});
        // The handler is queued before the command runs because the dialog opens modally inside
        // trigger. The handler sets the code box, presses SpeedButton6 and then picks the wrapping
        // from the menu item named in the case.
        Modal::queue("css_editor", [&](QDialog* d) {
            d->findChild<DocumentEditor*>("kod")->setText("color: red;");
            click(d, "SpeedButton6");
            d->findChild<QAction*>(QString::fromLatin1(c.item))->trigger();
        });
        action("ToolbarButton9716")->trigger();
        EXPECT_EQ(doc->text(), QString::fromUtf8(c.text));
        // The marker is gone from the text, and the caret stands where it was: at column length
        // minus one, just before the blank of " y".
        EXPECT_EQ(doc->caret(), (TextPos {1, int(QString::fromUtf8(c.text).size()) - 1})) << "after the markup";
        // One undo restores the original line, so replacing the selection with markup is a single
        // step.
        doc->undo();
        EXPECT_EQ(doc->text(), "x a||b y");
    }
    EXPECT_TRUE(Modal::pending().isEmpty());
}

TEST_F(CssInTheMainWindow, StyleSheetCommandsInsertTheStyleElement)
{
    EXPECT_FALSE(action("StylCSS1")->isEnabled());
    DocumentEditor* doc = newDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(action("StylCSS1")->text(), "Styl &CSS");
    EXPECT_TRUE(action("StylCSS1")->shortcut().isEmpty()) << "Ctrl+Shift+S stays with Zapisz jako";
    for (const char* command : {"StylCSS1", "ToolbarButton9715"}) {
        SCOPED_TRACE(command);
        doc->loadText("");
        Modal::queue("css_editor", [](QDialog* d) { click(d, "SpeedButton6"); });
        action(command)->trigger();
        // The document holds "\n" line breaks even though styleElement builds its lines with "\r"
        // and "\r\n".
        EXPECT_EQ(doc->text(), "<STYLE TYPE=\"text/css\">\n<!--\n-->\n</STYLE>");
    }
    // The templates' generator starts it by its key.
    doc->loadText("");
    // SpeedButton2 adds the BODY rule, as the resulting text shows.
    Modal::queue("css_editor", [](QDialog* d) {
        click(d, "SpeedButton2");
        click(d, "SpeedButton6");
    });
    EXPECT_TRUE(main->services().runCommand("ToolbarButton9715Click"));
    EXPECT_EQ(doc->text(), "<STYLE TYPE=\"text/css\">\n<!--\nBODY {\n\n}\n\n-->\n</STYLE>");
}

TEST_F(CssInTheMainWindow, EditStyleAnswersOverTheModalDialogThatAsked)
{
    // A modal dialog of the test's own is active, so the style editor must take that dialog as its
    // parent rather than the main window.
    QDialog markupDialog(main.get());
    markupDialog.setModal(true);
    markupDialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == &markupDialog; }, 10000));
    Modal::queue("css_editor", [&](QDialog* d) {
        EXPECT_EQ(d->parentWidget(), &markupDialog);
        // The code box wears the editor's own CSS colours.
        EXPECT_EQ(main->highlighters().kindOf(d->findChild<DocumentEditor*>("kod")), HighlighterKind::Css);
        click(d, "SpeedButton6");
    });
    // EditStyle returns the edited style joined back into one line, and the joining adds the final
    // ";".
    EXPECT_EQ(main->services().EditStyle("color: red; font-size: 12px"), "color: red; font-size: 12px;");
    markupDialog.hide();

    // Help on a property opens its page in the help window.
    Modal::queue("css_editor", [](QDialog* d) {
        auto* tree = d->findChild<QTreeWidget*>("css_elements");
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == "border-collapse")
                tree->setCurrentItem(*it);
        click(d, "SpeedButton3");
        click(d, "SpeedButton9");
    });
    // After the help button and SpeedButton9 the style comes back unchanged.
    EXPECT_EQ(main->services().EditStyle("a: b"), "a: b");
    auto* help = qobject_cast<HelpBrowser*>(main->help().widget());
    ASSERT_NE(help, nullptr);
    // The help page loads asynchronously, so the test waits up to 30 s for its title.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return help->hasBrowser() && help->browser()->title() == "Właściwość CSS border-collapse"; },
        30000));
}

} // namespace
