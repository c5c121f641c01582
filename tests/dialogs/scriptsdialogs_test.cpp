/*
 * These tests cover the script and media dialogs against a FakeEditorServices whose editor is a
 * real DocumentEditor. The editor holds two lines of script containing "||" and "|", all selected.
 * Each test queues a handler under the dialog's object name, then calls the dialog's static insert
 * function with the services. It checks either the texts the fake records in inserted, which end
 * in MarkupText::Caret where the caret should land, or the document text itself. The media
 * dialogs' starting states are checked by constructing them directly.
 */
#include "editor/dialogs/common/extraattributes.h"
#include "editor/dialogs/common/markuptext.h"
#include "editor/dialogs/scripts/mediadialogs.h"
#include "editor/dialogs/scripts/scriptdialogs.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/modal.h"
#include "tests/dialogs/dialogtesthelpers.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using DialogTest::child;

namespace {

// C is the caret marker that ends each expected inserted text.
const QChar C = MarkupText::Caret;

class ScriptDialogs : public testing::Test {
protected:
    // services is declared before document, and its editor pointer is set to document here; the
    // fresh program dir and a cleared ExtraAttributes store keep the tests independent.
    void SetUp() override
    {
        Kit::freshProgramDir();
        ExtraAttributes::clearAll();
        document.loadText("a = x || y | z;\nb();");
        document.selectAll();
        services.editor = &document;
    }
    void TearDown() override { ExtraAttributes::clearAll(); }

    FakeEditorServices services;
    DocumentEditor document;
};

} // namespace

TEST_F(ScriptDialogs, ScriptCommentHoldsTheSelectionIntactAndTheSourceIsPicked)
{
    services.project = Kit::tempDir();
    // resourceAnswer turns a chosen file path into "js/" plus its last component, so the picked
    // menu.js becomes SRC="js/menu.js".
    services.resourceAnswer = [](const QString& path) { return "js/" + path.section('/', -1); };
    Modal::queue("script", [this](QDialog* d) {
        auto* memo = child<QPlainTextEdit>(d, "Memo1");
        EXPECT_EQ(memo->toPlainText(), "a = x || y | z;\nb();");
        // Return in Memo1 does not close the dialog. The memo text is then restored, because that
        // key changed it.
        Kit::key(memo, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        memo->setPlainText("a = x || y | z;\nb();");
        Kit::prompt().expectFile("Lokalizacja:", Kit::tempDir() + "/menu.js");
        Kit::click(child<QToolButton>(d, "SpeedButton1"), Qt::LeftButton);
        Kit::click(child<QPushButton>(d, "SpeedButton2"), Qt::LeftButton);
    });
    ScriptDialog::insertScript(services);
    EXPECT_EQ(services.inserted,
              QStringList({"<SCRIPT LANGUAGE=\"JavaScript\" TYPE=\"text/javascript\" SRC=\"js/menu.js\">\r       <!--\r"
                           "/*a = x || y | z;\nb();*/\r       -->\r</SCRIPT>"
                           + QString(C)}));
}

TEST_F(ScriptDialogs, WindowOpenInsertsOnEnter)
{
    Modal::queue("openfr", [this](QDialog* d) {
        EXPECT_EQ(child<QComboBox>(d, "ComboBox1")->currentText(), "Wpisz ...");
        child<QCheckBox>(d, "menu")->setChecked(true);
        child<QCheckBox>(d, "rozm")->setChecked(true);
        // Return in Edit1 inserts; the ticked "menu" and "rozm" boxes give "menubar,resizable",
        // and the address keeps the combo box's starting text.
        Kit::key(child<QLineEdit>(d, "Edit1"), Qt::Key_Return);
    });
    WindowOpenDialog::insertWindowOpen(services);
    EXPECT_EQ(services.inserted, QStringList({"window.open(\"Wpisz ...\",\"\",\"menubar,resizable\")" + QString(C)}));
    Modal::queue("openfr", [](QDialog* d) { d->reject(); });
    // A rejected dialog adds nothing, so inserted still holds one text.
    WindowOpenDialog::insertWindowOpen(services);
    EXPECT_EQ(services.inserted.size(), 1);
}

TEST_F(ScriptDialogs, DialogCallStartsAsConfirmAndReplacesTheSelection)
{
    Modal::queue("jsdialog", [this](QDialog* d) {
        // Edit2 is enabled only while RadioButton3 is checked; the calls below move between radio
        // buttons to show this.
        auto* confirm = child<QRadioButton>(d, "RadioButton1");
        auto* prompt = child<QRadioButton>(d, "RadioButton3");
        auto* value = child<QLineEdit>(d, "Edit2");
        EXPECT_TRUE(confirm->isChecked());
        EXPECT_EQ(child<QLineEdit>(d, "Edit1")->text(), "");
        EXPECT_FALSE(value->isEnabled());
        prompt->setChecked(true);
        EXPECT_TRUE(value->isEnabled());
        child<QRadioButton>(d, "RadioButton2")->setChecked(true);
        EXPECT_FALSE(value->isEnabled());
        prompt->setChecked(true);
        child<QLineEdit>(d, "Edit1")->setText("Imię | nazwisko:");
        Kit::click(child<QPushButton>(d, "SpeedButton1"), Qt::LeftButton);
    });
    DialogCallDialog::insertDialogCall(services);
    // This dialog replaces the selection in the document instead of going through inserted, and
    // one undo restores the original two lines.
    EXPECT_TRUE(services.inserted.isEmpty());
    EXPECT_EQ(document.text(), "prompt(\"Imię | nazwisko:\",\"\")");
    document.undo();
    EXPECT_EQ(document.text(), "a = x || y | z;\nb();");
}

TEST_F(ScriptDialogs, MediaDialogsStartAsTheySay)
{
    {
        SoundDialog d(services);
        // CheckBox1 disables SpinEdit1 while ticked and enables it again when cleared.
        auto* endless = child<QCheckBox>(&d, "CheckBox1");
        auto* count = child<QSpinBox>(&d, "SpinEdit1");
        EXPECT_FALSE(endless->isChecked());
        EXPECT_TRUE(count->isEnabled());
        endless->setChecked(true);
        EXPECT_FALSE(count->isEnabled());
        endless->setChecked(false);
        EXPECT_TRUE(count->isEnabled());
    }
    {
        RuleDialog d(services);
        EXPECT_TRUE(child<QRadioButton>(&d, "RadioButton2")->isChecked());
        EXPECT_EQ(child<QComboBox>(&d, "ComboBox1")->currentIndex(), -1);
        EXPECT_EQ(d.fields().size, 1);
        EXPECT_EQ(d.fields().width, 100);
    }
    {
        FlashDialog d(services);
        EXPECT_EQ(child<QComboBox>(&d, "ComboBox1")->currentIndex(), -1);
        EXPECT_EQ(d.fields().quality, "");
    }
}

TEST_F(ScriptDialogs, MediaTextsReachTheDocumentTheirWay)
{
    // The three dialogs run one after another. Each adds one text, so inserted is checked by
    // position: the sound's LOOP="2" comes from SpinEdit1, the rule's WIDTH="300" from SpinEdit2,
    // and the flash file name keeps its bar inside the PARAM value.
    services.resourceAnswer = [](const QString& path) { return "dzwieki/" + path.section('/', -1); };
    Modal::queue("insert_snd", [this](QDialog* d) {
        Kit::prompt().expectFile("", Kit::tempDir() + "/tlo.mid");
        Kit::click(child<QToolButton>(d, "SpeedButton1"), Qt::LeftButton);
        child<QSpinBox>(d, "SpinEdit1")->setValue(2);
        Kit::key(child<QSpinBox>(d, "SpinEdit1"), Qt::Key_Return);
    });
    SoundDialog::insertSound(services);
    Modal::queue("linia", [this](QDialog* d) {
        child<QRadioButton>(d, "RadioButton1")->setChecked(true);
        child<QSpinBox>(d, "SpinEdit2")->setValue(300);
        Kit::click(child<QPushButton>(d, "SpeedButton1"), Qt::LeftButton);
    });
    RuleDialog::insertRule(services);
    Modal::queue("flashins", [this](QDialog* d) {
        child<QLineEdit>(d, "Edit1")->setText("a|b.swf");
        Kit::click(child<QPushButton>(d, "SpeedButton2"), Qt::LeftButton);
    });
    FlashDialog::insertFlash(services);
    ASSERT_EQ(services.inserted.size(), 3);
    EXPECT_EQ(services.inserted[0], "<BGSOUND SRC=\"dzwieki/tlo.mid\" LOOP=\"2\">" + QString(C));
    EXPECT_EQ(services.inserted[1], "<HR SIZE=\"1\" WIDTH=\"300\" NOSHADE>" + QString(C));
    EXPECT_TRUE(services.inserted[2].contains("<PARAM NAME=movie VALUE=\"a|b.swf\">\r"));
}
