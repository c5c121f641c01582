/*
 * Runs one set of keyboard, picture, help and attribute rules over every dialog listed in
 * conventions(). Each test is parameterised by an index into that table: the fixture copies the
 * row, builds the dialog against a FakeEditorServices, and the fake records help pages, inserted
 * text and attribute requests for the checks. Extra attributes are static, so they are cleared
 * before and after each test. The suite instantiation names each case after the row's object name.
 */
#include "editor/dialogs/common/extraattributes.h"
#include "editor/dialogs/common/namevalueprompt.h"
#include "editor/dialogs/elements/elementeditor.h"
#include "editor/dialogs/forms/formcontroldialogs.h"
#include "editor/dialogs/forms/formeditor.h"
#include "editor/dialogs/forms/listsdialog.h"
#include "editor/dialogs/frames/framedialogs.h"
#include "editor/dialogs/markup/bodydialog.h"
#include "editor/dialogs/markup/fontdialogs.h"
#include "editor/dialogs/markup/imagedialog.h"
#include "editor/dialogs/markup/linkdialogs.h"
#include "editor/dialogs/markup/metadialogs.h"
#include "editor/dialogs/scripts/mediadialogs.h"
#include "editor/dialogs/scripts/scriptdialogs.h"
#include "editor/dialogs/tables/tabledialogs.h"
#include "editor/services/glyphs.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

#include <functional>
#include <memory>

// One row per dialog: later dialogs add theirs.
namespace {

// One row per dialog. Optional members left null mean the dialog has no such button, and the tests
// then check that no button shows the matching picture instead.
struct Convention {
    const char* objectName;
    // Called afresh by each test, so every test starts from a new dialog.
    std::function<std::unique_ptr<QDialog>(EditorServices&)> make;
    // Whether Return on an ordinary child accepts the dialog; when false, Return must leave it
    // open with its result untouched.
    bool enterAccepts;
    // Button objectName and its picture (1 OK, 2 cancel, 3 attributes, 4 help).
    std::vector<std::pair<const char*, int>> glyphs;
    const char* helpButton = nullptr;
    const char* helpPage = nullptr;
    const char* attributesButton = nullptr;
    // Only read when attributesButton is set. It names the static slot that the attributes button
    // fills, and rows without that button keep the Tbody default unused.
    ExtraAttributes::Dialog attributes = ExtraAttributes::Dialog::Tbody;
};

// The table is rebuilt on each call, so GetParam() indices and the instantiation count stay
// consistent as long as rows are only appended.
std::vector<Convention> conventions()
{
    return {
        {"obrwst", [](EditorServices& s) { return std::make_unique<ImageDialog>(s); }, true, {{"SpeedButton2", 1}, {"SpeedButton3", 2}, {"SpeedButton5", 3}, {"SpeedButton4", 4}}, "SpeedButton4", "obrazy.html", "SpeedButton5", ExtraAttributes::Dialog::Tobrwst},
        {"macros_vals",
         [](EditorServices& s) {
             // Two rows are added so the prompt has enough focusable fields for the keyboard
             // tests.
             auto d = std::make_unique<NameValuePrompt>(s);
             d->addRow("Pierwszy", "1");
             d->addRow("Drugi");
             return d;
         },
         true,
         {{"SpeedButton2", 1}}},
        {"macros_editor", [](EditorServices& s) { return std::make_unique<ElementEditor>(s); }, false, {{"SpeedButton2", 1}, {"SpeedButton3", 2}}},
        {"body", [](EditorServices& s) { return std::make_unique<BodyDialog>(s); }, true, {{"SpeedButton1", 1}, {"SpeedButton2", 2}, {"SpeedButton5", 3}, {"SpeedButton4", 4}}, "SpeedButton4", "edytor_body.htm", "SpeedButton5", ExtraAttributes::Dialog::Tbody},
        {"odnies", [](EditorServices& s) { return std::make_unique<HyperlinkDialog>(s); }, true, {{"SpeedButton1", 1}, {"SpeedButton2", 2}, {"SpeedButton3", 3}, {"SpeedButton4", 4}}, "SpeedButton4", "linki.html", "SpeedButton3", ExtraAttributes::Dialog::Todnies},
        {"komenytarz", [](EditorServices& s) { return std::make_unique<CommentDialog>(s); }, false, {{"SpeedButton1", 1}, {"SpeedButton2", 2}, {"SpeedButton3", 4}}, "SpeedButton3", "komentarze.html"},
        {"atrtext", [](EditorServices& s) { return std::make_unique<FontDialog>(s); }, true, {{"SpeedButton6", 1}, {"SpeedButton9", 2}, {"SpeedButton7", 3}}, nullptr, nullptr, "SpeedButton7", ExtraAttributes::Dialog::Tatrtext},
        {"marquee", [](EditorServices& s) { return std::make_unique<MarqueeDialog>(s); }, true, {{"SpeedButton1", 1}, {"SpeedButton2", 2}, {"SpeedButton4", 3}}, nullptr, nullptr, "SpeedButton4", ExtraAttributes::Dialog::Tmarquee},
        {"MetaForm", [](EditorServices& s) { return std::make_unique<MetaDialog>(s); }, true, {{"SpeedButton1", 1}, {"SpeedButton2", 2}, {"SpeedButton3", 4}}, "SpeedButton3", "edytor_meta.html"},
        {"setup_document", [](EditorServices& s) { return std::make_unique<SetupDialog>(s); }, true, {{"SpeedButton1", 1}, {"SpeedButton2", 2}, {"SpeedButton4", 4}}, "SpeedButton4", "szybki_start.html"},
        {"editforms", [](EditorServices& s) { return std::make_unique<FormEditorDialog>(s); }, false, {{"SpeedButton1", 1}, {"SpeedButton2", 2}, {"SpeedButton4", 3}, {"SpeedButton3", 4}}, "SpeedButton3", "forms.html", "SpeedButton4", ExtraAttributes::Dialog::Teditforms},
        {"fmem", [](EditorServices& s) { return std::make_unique<TextareaDialog>(s); }, false, {{"SpeedButton1", 1}, {"SpeedButton2", 2}, {"SpeedButton3", 3}, {"SpeedButton4", 4}}, "SpeedButton4", "memo.html", "SpeedButton3", ExtraAttributes::Dialog::Tfmem},
        {"flist", [](EditorServices& s) { return std::make_unique<SelectDialog>(s); }, true, {{"SpeedButton1", 1}, {"SpeedButton2", 2}, {"SpeedButton3", 3}, {"SpeedButton4", 4}}, "SpeedButton4", "lista.html", "SpeedButton3", ExtraAttributes::Dialog::Tflist},
        {"wylicz", [](EditorServices& s) { return std::make_unique<ListsDialog>(s); }, true, {{"SpeedButton1", 1}, {"SpeedButton2", 2}, {"SpeedButton3", 3}, {"SpeedButton4", 4}}, "SpeedButton4", "wylicz.html", "SpeedButton3", ExtraAttributes::Dialog::Twylicz},
        {"script", [](EditorServices& s) { return std::make_unique<ScriptDialog>(s); }, false, {{"SpeedButton2", 1}, {"SpeedButton3", 2}, {"SpeedButton4", 3}, {"SpeedButton5", 4}}, "SpeedButton5", "script.html", "SpeedButton4", ExtraAttributes::Dialog::Tscript},
        {"openfr", [](EditorServices& s) { return std::make_unique<WindowOpenDialog>(s); }, true, {{"SpeedButton2", 1}, {"SpeedButton3", 2}, {"SpeedButton4", 4}}, "SpeedButton4", "open.html"},
        {"jsdialog", [](EditorServices& s) { return std::make_unique<DialogCallDialog>(s); }, true, {{"SpeedButton1", 1}, {"SpeedButton2", 2}, {"SpeedButton3", 4}}, "SpeedButton3", "jsdialog.html"},
        {"insert_snd", [](EditorServices& s) { return std::make_unique<SoundDialog>(s); }, true, {{"SpeedButton2", 1}, {"SpeedButton3", 2}, {"SpeedButton4", 4}}, "SpeedButton4", "snd.htm"},
        {"flashins", [](EditorServices& s) { return std::make_unique<FlashDialog>(s); }, true, {{"SpeedButton2", 1}, {"SpeedButton3", 2}}},
        {"linia", [](EditorServices& s) { return std::make_unique<RuleDialog>(s); }, true, {{"SpeedButton1", 1}, {"SpeedButton2", 2}, {"SpeedButton3", 3}, {"SpeedButton4", 4}}, "SpeedButton4", "hr_linia.html", "SpeedButton3", ExtraAttributes::Dialog::Tlinia},
        {"stbl", [](EditorServices& s) { return std::make_unique<QuickTableDialog>(s); }, true, {{"SpeedButton1", 1}, {"SpeedButton2", 2}, {"SpeedButton3", 4}}, "SpeedButton3", "sptbl.html"},
        {"tbledit2",
         [](EditorServices& s) {
             // All three cell sources return the same fixed markup, which is enough to construct
             // the table editor.
             const auto markup = [](EditorServices&) { return QStringLiteral("<B>|</B>"); };
             return std::make_unique<TableEditorDialog>(s, TableCellSources {markup, markup, markup});
         },
         true,
         {{"SpeedButton1", 1}, {"SpeedButton2", 2}},
         nullptr,
         nullptr,
         "Button1",
         ExtraAttributes::Dialog::Ttbledit2},
        {"ramker", [](EditorServices& s) { return std::make_unique<FramesEditorDialog>(s); }, true, {{"SpeedButton1", 1}, {"SpeedButton2", 2}, {"SpeedButton3", 4}}, "SpeedButton3", "ramkie.html"},
        {"frameset", [](EditorServices& s) { return std::make_unique<FramesetDialog>(s); }, true, {{"SpeedButton1", 1}, {"SpeedButton2", 2}}},
        {"frame", [](EditorServices& s) { return std::make_unique<FrameDialog>(s); }, true, {{"SpeedButton1", 1}, {"SpeedButton2", 2}, {"SpeedButton3", 3}, {"SpeedButton4", 4}}, "SpeedButton4", "frame.html", "SpeedButton3", ExtraAttributes::Dialog::Tframe},
        {"iframe", [](EditorServices& s) { return std::make_unique<IframeDialog>(s); }, true, {{"SpeedButton1", 1}, {"SpeedButton2", 2}, {"SpeedButton3", 3}, {"SpeedButton4", 4}}, "SpeedButton4", "iframe.html", "SpeedButton3", ExtraAttributes::Dialog::Tiframe},
    };
}

// Lists every child that can take focus. Widgets whose top-level window is not the dialog, such as
// popups parented under it, are left out because keys sent to them would not reach the dialog.
QList<QWidget*> focusable(QDialog* d)
{
    QList<QWidget*> out;
    for (QWidget* w : d->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && w->window() == d)
            out << w;
    return out;
}

bool samePicture(const QIcon& a, const QIcon& b)
{
    // A null icon never matches, so a button without a picture cannot pass as showing a glyph.
    // Comparing the 32-pixel images avoids relying on icon identity.
    return !a.isNull() && a.pixmap(32).toImage() == b.pixmap(32).toImage();
}

// A dialog without that button shows no button with its picture either.
void expectNoButtonWithPicture(QDialog* d, int glyph)
{
    // Scans every button, visible or not, so a leftover glyph anywhere in the dialog fails the
    // test.
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
        EXPECT_FALSE(samePicture(b->icon(), Glyphs::dialogButton(glyph))) << b->objectName().toStdString();
}

class DialogConventions : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        Kit::freshProgramDir();
        ExtraAttributes::clearAll();
        // at() throws on a bad index instead of reading past the table.
        row = conventions().at(GetParam());
    }
    // Cleared again so attributes kept by this test cannot reach the next parameter.
    void TearDown() override { ExtraAttributes::clearAll(); }
    FakeEditorServices services;
    Convention row;
};

} // namespace

TEST_P(DialogConventions, EscRejectsFromEveryFocusableChild)
{
    auto dialog = row.make(services);
    ASSERT_EQ(dialog->objectName(), row.objectName);
    const QList<QWidget*> children = focusable(dialog.get());
    // At least two focusable children are required so the loop really tests Escape from more than
    // one place.
    ASSERT_GE(children.size(), 2);
    for (QWidget* child : children) {
        SCOPED_TRACE((child->metaObject()->className() + QStringLiteral(" ") + child->objectName()).toStdString());
        // Resetting to -1 before each key makes sure a Rejected result left by the previous pass
        // cannot satisfy this pass. The dialog is shown again because Escape hid it.
        dialog->setResult(-1);
        dialog->show();
        Kit::key(child, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
}

TEST_P(DialogConventions, EnterAcceptsOrNotAsTheDialogSays)
{
    auto dialog = row.make(services);
    for (QWidget* child : focusable(dialog.get())) {
        SCOPED_TRACE((child->metaObject()->className() + QStringLiteral(" ") + child->objectName()).toStdString());
        dialog->setResult(-1);
        dialog->show();
        // With enterAccepts false, -1 must survive, proving Return neither accepted nor rejected
        // the dialog.
        Kit::key(child, Qt::Key_Return);
        if (row.enterAccepts) {
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_FALSE(dialog->isVisible());
        } else {
            EXPECT_EQ(dialog->result(), -1);
            EXPECT_TRUE(dialog->isVisible());
        }
    }
}

// A keyboard user tabs to a button and presses Return. On "&Anuluj" the
// dialog is cancelled and nothing inserted, whatever Enter does elsewhere;
// on any other button Enter keeps the dialog's meaning.
TEST_P(DialogConventions, ReturnOnTheCancelButtonCancelsAndOnOtherButtonsKeepsEnter)
{
    auto dialog = row.make(services);
    // The cancel button is the one drawn with glyph 2. Rows without one leave cancelName empty and
    // skip the cancel half.
    QString cancelName;
    for (const auto& [name, glyph] : row.glyphs)
        if (glyph == 2)
            cancelName = QString::fromLatin1(name);
    // Focus is given with TabFocusReason to mimic keyboard navigation. If the button will not take
    // focus, false is returned and the caller's ASSERT fails, instead of sending Return to the
    // wrong widget.
    auto returnOn = [&](QAbstractButton* button) {
        dialog->setResult(-1);
        dialog->show();
        button->setFocus(Qt::TabFocusReason);
        if (dialog->focusWidget() != button)
            return false;
        Kit::key(button, Qt::Key_Return);
        return true;
    };
    if (!cancelName.isEmpty()) {
        auto* cancel = dialog->findChild<QAbstractButton*>(cancelName);
        ASSERT_NE(cancel, nullptr);
        ASSERT_TRUE(returnOn(cancel));
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_FALSE(dialog->isVisible());
        // The fake records every insertion, so an empty list shows that Return on the cancel
        // button inserted nothing.
        EXPECT_EQ(services.inserted, QStringList());
    }
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        // Only buttons a keyboard user can reach are tried: those that accept Tab focus, are
        // enabled, are visible within the dialog and belong to its own window.
        if (button->objectName() == cancelName || !(button->focusPolicy() & Qt::TabFocus) || !button->isEnabled()
            || !button->isVisibleTo(dialog.get()) || button->window() != dialog.get())
            continue;
        SCOPED_TRACE((button->metaObject()->className() + QStringLiteral(" ") + button->objectName()).toStdString());
        ASSERT_TRUE(returnOn(button));
        EXPECT_EQ(dialog->result(), row.enterAccepts ? QDialog::Accepted : -1);
        EXPECT_EQ(dialog->isVisible(), !row.enterAccepts);
    }
}

TEST_P(DialogConventions, ButtonsShowTheDialogPictures)
{
    auto dialog = row.make(services);
    for (const auto& [name, glyph] : row.glyphs) {
        // findChild returns null for a missing name, so the ASSERT stops before the icon is read.
        auto* button = dialog->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(samePicture(button->icon(), Glyphs::dialogButton(glyph))) << name << " picture " << glyph;
    }
}

TEST_P(DialogConventions, HelpShowsTheDialogsPage)
{
    auto dialog = row.make(services);
    // Dialogs without help must also show no button with the help picture (4).
    if (!row.helpButton)
        return expectNoButtonWithPicture(dialog.get(), 4);
    dialog->show();
    Kit::click(dialog->findChild<QPushButton*>(row.helpButton), Qt::LeftButton);
    // Exactly one page must be requested, and the dialog must stay open afterwards.
    EXPECT_EQ(services.helpPages, QStringList({row.helpPage}));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_P(DialogConventions, AttributesAreKeptPerDialogIntoTheNextInstance)
{
    if (!row.attributesButton)
        return expectNoButtonWithPicture(row.make(services).get(), 3);
    // The answer holds quotes and "||" so the stored text has to survive them unchanged.
    services.attributesAnswer = " ALIGN=\"top\" onClick=\"a||b\"";
    {
        auto dialog = row.make(services);
        dialog->show();
        Kit::click(dialog->findChild<QPushButton*>(row.attributesButton), Qt::LeftButton);
    }
    EXPECT_EQ(services.attributeTags, QStringList({ExtraAttributes::tagOf(row.attributes)}));
    EXPECT_EQ(ExtraAttributes::get(row.attributes), services.attributesAnswer);
    // Another dialog's text is not touched.
    const auto other = row.attributes == ExtraAttributes::Dialog::Tbody ? ExtraAttributes::Dialog::Todnies
                                                                        : ExtraAttributes::Dialog::Tbody;
    EXPECT_EQ(ExtraAttributes::get(other), QString());
    auto second = row.make(services);
    second->show();
    // Showing a new instance must not clear or overwrite the stored text.
    EXPECT_EQ(ExtraAttributes::get(row.attributes), services.attributesAnswer);
}

// A label without a buddy shows its mnemonic mark as a literal "&".
TEST_P(DialogConventions, NoLabelShowsItsMnemonicMark)
{
    // Matches a single '&' followed by a non-space, non-'&' character that is not itself preceded
    // by '&'. "&Nazwa" matches, while "a && b" and "a & b" do not.
    static const QRegularExpression mnemonic(QStringLiteral("(^|[^&])&[^&\\s]"));
    auto dialog = row.make(services);
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        // Rich-text labels are skipped because '&' there starts an entity, not a mnemonic.
        if (Qt::mightBeRichText(label->text()) || !mnemonic.match(label->text()).hasMatch())
            continue;
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    }
}

TEST_P(DialogConventions, TheAttributesButtonHasTheDialogsCaption)
{
    if (!row.attributesButton)
        return;
    using D = ExtraAttributes::Dialog;
    // Three dialogs use their own caption; every other attributes button must read "&Atrybuty".
    const QString expected = row.attributes == D::Tbody ? QStringLiteral("&Parametry")
        : row.attributes == D::Tobrwst                  ? QStringLiteral("&Atrybuty...")
        : row.attributes == D::Ttbledit2                ? QStringLiteral("&Ustawienia")
                                                        : QStringLiteral("&Atrybuty");
    auto dialog = row.make(services);
    EXPECT_EQ(dialog->findChild<QPushButton*>(row.attributesButton)->text(), expected);
}

// Test names come from objectName, so every row needs a unique name made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogConventions, testing::Range(0, int(conventions().size())),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(conventions().at(info.param).objectName);
                         });
