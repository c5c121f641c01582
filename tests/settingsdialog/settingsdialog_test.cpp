// The settings dialog on the editor's highlighters, through FakeEditorServices
// (and once through the main window's "&Konfiguracja programu").
#include "editor/documents/documents.h"
#include "editor/settingsdialog/colortable.h"
#include "editor/settingsdialog/settingsbridge.h"
#include "editor/settingsdialog/settingsdialog.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "platform/core/registrystore.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// Finds a named descendant of any type. If it is missing, it records a non-fatal failure naming it
// and returns null.
template <typename T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The fake services point at the fixture's own Highlighters, so whatever the dialog changes can be
// inspected directly in `highlighters`. `highlighters` is declared first, so it outlives the
// pointer that `services` holds.
class TheSettingsDialog : public testing::Test {
protected:
    void SetUp() override
    {
        Kit::programDir();
        services.highlighterSet = &highlighters;
    }

    Highlighters highlighters;
    FakeEditorServices services;
};

int indexOfAttribute(Highlighter& h, const char* name) { return h.indexOf(QString::fromLatin1(name)); }

} // namespace

TEST(ColorTable, everyEntryRoundTripsByIndexAndAnUnlistedColourIsBlack)
{
    // Every index from 0 to Count - 1 must map to a colour that maps back to the same index.
    for (int i = 0; i < ColorTable::Count; ++i)
        EXPECT_EQ(ColorTable::IndexOfColor(ColorTable::ColorByIndex(i)), i) << ColorTable::nameAt(i).toStdString();
    EXPECT_EQ(ColorTable::nameAt(0), QStringLiteral("clBlack"));
    EXPECT_EQ(ColorTable::nameAt(15), QStringLiteral("clWhite"));
    EXPECT_EQ(ColorTable::nameAt(16), QStringLiteral("clScrollBar"));
    EXPECT_EQ(ColorTable::nameAt(40), QStringLiteral("clInfoBk"));
    EXPECT_EQ(ColorTable::nameAt(41), QStringLiteral("clNone"));
    // A value not in the table falls back to index 0, which is clBlack.
    EXPECT_EQ(ColorTable::IndexOfColor(0x123456), 0);
    // Red is $000000FF; an attribute without a colour shows clNone.
    EXPECT_EQ(ColorTable::IndexOfColor(ColorTable::valueOf(QColor(255, 0, 0))), 9);
    // An invalid QColor maps to index 41, clNone, which resolve turns back into an invalid colour.
    EXPECT_EQ(ColorTable::IndexOfColor(ColorTable::valueOf(QColor())), 41);
    EXPECT_FALSE(ColorTable::resolve(ColorTable::None, QPalette()).isValid());
    // Only the Active Base role is set, so index 21 (clWindow) resolving to (1, 2, 3) shows it
    // reads that palette role.
    QPalette p;
    p.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    EXPECT_EQ(ColorTable::resolve(ColorTable::ColorByIndex(21), p), QColor(1, 2, 3)); // clWindow
}

TEST_F(TheSettingsDialog, choosingAnAttributeShowsItsColoursAndAnEditReachesAnOpenDocumentAtOnce)
{
    DocumentEditor document;
    // The document uses the Web highlighter, so the lookAt checks below show that attribute edits
    // reach it without reloading.
    highlighters.apply(&document, HighlighterKind::Web);
    document.loadText(QStringLiteral("<p>a</p><!-- uwaga -->"));
    // "<p>a</p>" has 8 characters, so the comment starts at column 9 and column 14 lies inside it.
    const TextPos inComment {1, 14};

    // Copied before the dialog exists, so the checks below show that opening the dialog alters
    // nothing in attribute 0.
    const HighlightAttribute first = highlighters.html().attribute(0);
    SettingsDialog dialog(services);
    auto* attributes = child<QComboBox>(&dialog, "cbxAttrSelect");
    EXPECT_EQ(attributes->count(), highlighters.html().attributes().size());
    EXPECT_EQ(attributes->currentIndex(), 0);
    // The colours wait for an attribute to be chosen; filling them chose none.
    EXPECT_EQ(child<QComboBox>(&dialog, "cbxAttrForeground")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(&dialog, "cbxAttrForeground")->count(), ColorTable::Count);
    EXPECT_EQ(highlighters.html().attribute(0).foreground, first.foreground);
    EXPECT_EQ(highlighters.html().attribute(0).background, first.background);
    // ComboBox1 likewise starts with no selection and no text.
    EXPECT_EQ(child<QComboBox>(&dialog, "ComboBox1")->currentIndex(), -1);
    EXPECT_FALSE(child<QComboBox>(&dialog, "ComboBox1")->currentText().size());

    const int comment = indexOfAttribute(highlighters.html(), "Comment");
    // Stepping through comment + 1 makes the move to `comment` a real index change, so the combo
    // box emits its change signal even if `comment` were already current.
    attributes->setCurrentIndex(comment + 1);
    attributes->setCurrentIndex(comment);
    // Comment: green on $E6F2FF, italic.
    EXPECT_EQ(child<QComboBox>(&dialog, "cbxAttrForeground")->currentText(), QStringLiteral("clGreen"));
    EXPECT_EQ(child<QComboBox>(&dialog, "cbxAttrBackground")->currentText(), QStringLiteral("clBlack"));
    EXPECT_TRUE(child<QCheckBox>(&dialog, "cbStyleItalic")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&dialog, "cbStyleBold")->isChecked());

    // Index 12 is clBlue. The new colour is in the attribute, and in the open document's lookup,
    // at once, without OK.
    child<QComboBox>(&dialog, "cbxAttrForeground")->setCurrentIndex(12); // clBlue
    EXPECT_EQ(highlighters.html().attribute(comment).foreground, QColor(0, 0, 255));
    EXPECT_EQ(highlighters.lookAt(&document, inComment).foreground, QColor(0, 0, 255));
    // Bold is added to the italic the attribute already had, giving Bold | Italic.
    child<QCheckBox>(&dialog, "cbStyleBold")->click();
    EXPECT_EQ(highlighters.html().attribute(comment).style, HighlightAttribute::Bold | HighlightAttribute::Italic);
    EXPECT_TRUE(highlighters.lookAt(&document, inComment).bold);
}

TEST_F(TheSettingsDialog, escKeepsTheColoursLiveButOnlyOkStoresThem)
{
    const int comment = indexOfAttribute(highlighters.html(), "Comment");
    // Whatever Esc leaves live in memory, a new load from the registry must still give this value.
    const QColor designed = highlighters.html().attribute(comment).foreground;
    RegistryStore& store = services.store().registry();
    {
        SettingsDialog dialog(services);
        dialog.show();
        child<QComboBox>(&dialog, "cbxAttrSelect")->setCurrentIndex(comment);
        child<QComboBox>(&dialog, "cbxAttrForeground")->setCurrentIndex(9); // clRed
        Kit::key(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Even after Esc, the in-memory attribute keeps red.
    EXPECT_EQ(highlighters.html().attribute(comment).foreground, QColor(255, 0, 0));
    // A separate Highlighters loaded from the store sees only values that were saved.
    Highlighters fresh;
    fresh.load(store);
    EXPECT_EQ(fresh.html().attribute(comment).foreground, designed);

    {
        SettingsDialog dialog(services);
        dialog.chooseHighlighter(1); // PHP
        const int variable = indexOfAttribute(highlighters.php(), "Variable");
        child<QComboBox>(&dialog, "cbxAttrSelect")->setCurrentIndex(variable);
        child<QComboBox>(&dialog, "cbxAttrForeground")->setCurrentIndex(10); // clLime
        // OK saves every highlighter, the HTML one included, so the red that stayed live after Esc
        // is stored here as well.
        dialog.accept();
    }
    Highlighters again;
    again.load(store);
    EXPECT_EQ(again.html().attribute(comment).foreground, QColor(255, 0, 0));
    EXPECT_EQ(again.php().attribute(indexOfAttribute(again.php(), "Variable")).foreground, QColor(0, 255, 0));
}

TEST_F(TheSettingsDialog, theFieldsComeFromMemoryAndOkPutsThemBack)
{
    // The dialog reads these fields when it is constructed, so they are set before it is created.
    services.programSettings.PreviewHost = QStringLiteral("http://127.0.0.1/");
    services.programSettings.PathCopy = true;
    services.programSettings.PathRelative = false;
    services.programSettings.ResourceFolder = QStringLiteral("obrazki");
    SettingsDialog dialog(services);
    // The non-empty PreviewHost ticks CheckBox5. With these settings the dialog opens on
    // RadioButton3 with Edit1 enabled, and picking RadioButton1 disables Edit1.
    EXPECT_TRUE(child<QCheckBox>(&dialog, "CheckBox5")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&dialog, "RadioButton3")->isChecked());
    EXPECT_TRUE(child<QLineEdit>(&dialog, "Edit1")->isEnabled());
    child<QRadioButton>(&dialog, "RadioButton1")->click();
    EXPECT_FALSE(child<QLineEdit>(&dialog, "Edit1")->isEnabled());

    // Unticking the server box empties the address; typing one ticks it again.
    child<QCheckBox>(&dialog, "CheckBox5")->click();
    EXPECT_TRUE(child<QLineEdit>(&dialog, "Edit971")->text().isEmpty());
    EXPECT_FALSE(child<QCheckBox>(&dialog, "CheckBox5")->isChecked());
    // Typing any text ticks the box again. The next click unticks it and empties the address once
    // more, which is why PreviewHost ends empty.
    child<QLineEdit>(&dialog, "Edit971")->setText(QStringLiteral("x"));
    EXPECT_TRUE(child<QCheckBox>(&dialog, "CheckBox5")->isChecked());
    child<QCheckBox>(&dialog, "CheckBox5")->click();
    // CheckBox2 ends up as CloseTags, as the last check shows.
    child<QCheckBox>(&dialog, "CheckBox2")->setChecked(true);
    // Enter is OK, from any field.
    dialog.show();
    // Return pressed on a combo box still accepts the whole dialog.
    Kit::key(child<QComboBox>(&dialog, "cbxAttrSelect"), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const ProgramSettings& s = services.programSettings;
    EXPECT_TRUE(s.PreviewHost.isEmpty());
    EXPECT_TRUE(s.PathAbsolute);
    EXPECT_FALSE(s.PathCopy);
    // A field the user left alone comes back unchanged.
    EXPECT_EQ(s.ResourceFolder, QStringLiteral("obrazki"));
    EXPECT_TRUE(s.CloseTags);
}

TEST_F(TheSettingsDialog, aClickOrAKeyInTheSampleSelectsTheAttributeUnderTheCaret)
{
    SettingsDialog dialog(services);
    auto* sample = child<DocumentEditor>(&dialog, "SynEdit1");
    auto* attributes = child<QComboBox>(&dialog, "cbxAttrSelect");
    ASSERT_GT(sample->lineCount(), 3);
    ASSERT_TRUE(sample->isReadOnly());
    // Line 4 of html.ex is a comment.
    sample->setCaret(4, 8);
    // Emitting `clicked` stands for a mouse click. It selects the attribute under the caret and
    // refreshes the colour boxes.
    emit sample->clicked();
    EXPECT_EQ(attributes->currentText(), QStringLiteral("Comment"));
    EXPECT_EQ(child<QComboBox>(&dialog, "cbxAttrForeground")->currentText(), QStringLiteral("clGreen"));

    // Every sample loads with its highlighter.
    for (int i = 0; i < 5; ++i) {
        dialog.chooseHighlighter(i);
        EXPECT_GT(sample->lineCount(), 10) << i;
        EXPECT_EQ(attributes->count(), dialog.activeHighlighter()->attributes().size());
    }
    dialog.chooseHighlighter(1); // PHP: "$licznik" on line 5 is a variable
    sample->setCaret(5, 3);
    // The key goes to the focus proxy when there is one. Moving right keeps the caret inside
    // "$licznik", and a key selects the attribute just as a click does.
    QTest::keyClick(sample->focusProxy() ? sample->focusProxy() : sample, Qt::Key_Right);
    EXPECT_EQ(attributes->currentText(), QStringLiteral("Variable"));
}

TEST_F(TheSettingsDialog, aMissingSampleShowsTheErrorBoxAndLeavesTheListsEmpty)
{
    // freshProgramDir returns the new program directory, from which only the HTML sample is
    // deleted.
    QFile::remove(Kit::freshProgramDir() + QStringLiteral("/dane/probki/html.ex"));
    // The error box must mention the missing file, and the dialog still opens with all three lists
    // empty.
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok, QStringLiteral("html.ex"));
    SettingsDialog dialog(services);
    for (const char* list : {"cbxAttrSelect", "cbxAttrForeground", "cbxAttrBackground"})
        EXPECT_EQ(child<QComboBox>(&dialog, list)->count(), 0) << list;
}

TEST(SettingsDialogInTheWindow, konfiguracjaProgramuOpensTheDialogAndOkChangesTheWindowsSettings)
{
    Kit::freshProgramDir();
    MainOptions o;
    o.registryPath = Kit::registryPath();
    o.splashMs = 0;
    // The settings entry point is installed into the options before they are moved into the
    // window.
    InstallSettingsDialog(o.entryPoints);
    auto w = std::make_unique<MainWindow>(std::move(o));
    w->documents().NewDocument({});
    // The handler is queued under the dialog's object name and runs when the dialog is shown
    // modally. It fills in the server address and accepts.
    Modal::queue(QStringLiteral("frm_setfrm"), [](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("Edit971"))->setText(QStringLiteral("http://127.0.0.1:8080/"));
        d->accept();
    });
    // run returns true only if the command is known to the command table.
    ASSERT_TRUE(w->commands().run(QStringLiteral("Konfiguracjaprogramu1Click")));
    // After OK, the new address is in the window's own settings, and the current editor is still
    // open.
    EXPECT_EQ(w->settings().PreviewHost, QStringLiteral("http://127.0.0.1:8080/"));
    EXPECT_NE(w->CurrentEditor(), nullptr);
    w.reset();
}
