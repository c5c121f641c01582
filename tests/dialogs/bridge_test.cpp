/*
 * Drives the dialogs through a real MainWindow instead of a fake services object. Each test builds
 * a window with the dialog entry points installed. It then queues a callback, keyed by the
 * dialog's object name, that works the modal dialog through its child widgets' object names.
 * Finally it calls the service and checks what comes back. The first test covers the
 * tag-attributes dialog, both from the editor and from a markup dialog's attributes slot; the
 * second covers the colour palette command.
 */
#include "editor/dialogs/common/extraattributes.h"
#include "editor/dialogs/dialogsbridge.h"
#include "editor/documents/documents.h"
#include "editor/text/documenteditor.h"
#include "editor/window/mainwindow.h"
#include "platform/core/datapaths.h"
#include "platform/ui/modal.h"
#include "tests/dialogs/qtprint.h"
#include "tests/support/kit.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

// Builds a window that uses the test registry and skips the splash delay. InstallDialogs must fill
// the entry points before the options are moved into the window, or the dialog services would not
// be wired.
std::unique_ptr<MainWindow> mainWindow()
{
    MainOptions o;
    o.registryPath = Kit::registryPath();
    o.splashMs = 0;
    InstallDialogs(o.entryPoints);
    return std::make_unique<MainWindow>(std::move(o));
}

TEST(DialogsInTheMainWindow, EditTagAttributesRunsTheDialogOnTheCurrentDocument)
{
    auto main = mainWindow();
    // The later calls use CurrentEditor(), so a document has to be open first; the ASSERT stops
    // the test before a null dereference.
    main->services().newDocument();
    ASSERT_NE(main->CurrentEditor(), nullptr);
    DocumentEditor& editor = *main->CurrentEditor();
    // The script block defines one function so the event-handler combo has exactly one candidate
    // to offer. The caret is placed so the last expectation can show the dialog leaves it where it
    // was.
    editor.loadText("<script>\nfunction licz(a)\n</script>\n");
    editor.setCaret(3, 4);
    QStringList candidates;
    // The callback records every handler the dialog lists, types a name and a value, then clicks
    // SpeedButton1 and SpeedButton4. The expected result shows the pair comes back as one
    // attribute with a leading space and a quoted value.
    Modal::queue("events_frm", [&](QDialog* d) {
        auto* handlers = d->findChild<QComboBox*>("ComboBox1");
        for (int i = 0; i < handlers->count(); ++i)
            candidates << handlers->itemText(i);
        d->findChild<QComboBox*>("ComboBox2")->setEditText("ALT");
        d->findChild<QComboBox*>("ComboBox3")->setEditText("Logo");
        Kit::click(d->findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
        Kit::click(d->findChild<QPushButton*>("SpeedButton4"), Qt::LeftButton);
    });
    EXPECT_EQ(main->services().EditTagAttributes("img"), " ALT=\"Logo\"");
    EXPECT_EQ(candidates, QStringList({" licz(a)"}));
    EXPECT_EQ(editor.caret(), (TextPos {3, 4}));

    // A markup dialog's attributes button keeps the result as its own.
    ExtraAttributes::clearAll();
    // Picking index 0 of ComboBox3 supplies the value "0" seen in the expectation below. Even
    // though the dialog is then left with Escape, the row added by SpeedButton1 is what ends up
    // stored for Tobrwst.
    Modal::queue("events_frm", [](QDialog* d) {
        d->findChild<QComboBox*>("ComboBox2")->setEditText("BORDER");
        d->findChild<QComboBox*>("ComboBox3")->setCurrentIndex(0);
        Kit::click(d->findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
        Kit::key(d, Qt::Key_Escape);
    });
    EditExtraAttributes(main->services(), ExtraAttributes::Dialog::Tobrwst, "img");
    EXPECT_EQ(ExtraAttributes::get(ExtraAttributes::Dialog::Tobrwst), " BORDER=\"0\"");
    // Extra attributes live in static state, so they are cleared again to keep them out of later
    // tests.
    ExtraAttributes::clearAll();
}

TEST(DialogsInTheMainWindow, ThePaletteGivesTheInsertColourCommandItsText)
{
    auto main = mainWindow();
    // The palette entry point is optional in the options, so its presence is asserted before it is
    // called.
    const auto& palette = main->entryPointsInUse().colorPalette;
    ASSERT_TRUE(palette);
    Modal::queue("colorfrm", [](QDialog* d) {
        // The point (28, 11) inside DrawGrid1 is chosen to land on the grid cell the expectation
        // calls slot 2; Return then accepts the pick.
        Kit::click(d->findChild<QWidget*>("DrawGrid1"), Qt::LeftButton, {}, QPoint(1 + 2 * 11 + 5, 1 + 10));
        Kit::key(d, Qt::Key_Return);
    });
    // Slot 2 of the shipped default palette: the third web-safe colour.
    EXPECT_EQ(palette(main->services()), QString("#000066"));
    // Rejecting the dialog must give no text at all, not an empty string, so the command can tell
    // cancel apart from a choice.
    Modal::queue("colorfrm", [](QDialog* d) { d->reject(); });
    EXPECT_EQ(palette(main->services()), std::nullopt);
}

} // namespace
