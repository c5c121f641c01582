/*
 * Drives the form, textarea, select and lists dialogs through their widgets and checks the markup
 * they give to the editor services or write into the document. Each test starts from the fixture
 * document "przed zaznaczone po" with "zaznaczone" selected, so the expected markup shows where
 * the selection goes. Modal dialogs are handled by queueing a callback under the dialog's name
 * with Modal::queue before calling the static insert function. The insert function then runs the
 * dialog, and the callback fills fields and presses OK, Enter or Cancel. Non-modal tests build the
 * dialog directly and find its widgets by object name.
 */
#include "editor/dialogs/common/extraattributes.h"
#include "editor/dialogs/common/markuptext.h"
#include "editor/dialogs/forms/formcontroldialogs.h"
#include "editor/dialogs/forms/formeditor.h"
#include "editor/dialogs/forms/listsdialog.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/modal.h"
#include "tests/dialogs/dialogtesthelpers.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using DialogTest::child;

namespace {

// Caret marker from MarkupText; the expected strings put it where the builders leave the cursor
// after inserting.
const QChar C = MarkupText::Caret;

// Each test gets a fresh program directory and empty ExtraAttributes, so attribute answers stored
// by one test cannot reach the next.
class FormDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        Kit::freshProgramDir();
        ExtraAttributes::clearAll();
        document.loadText("przed zaznaczone po");
        // The expected texts below, such as the textarea memo starting as "zaznaczone", show that
        // this span selects exactly that word of the line.
        document.setSelection({1, 7}, {1, 17});
        // Pointing the services at this document lets the lists dialog write straight into it, so
        // the tests can check the result with document.text() and undo().
        services.editor = &document;
    }
    // ExtraAttributes is static state shared with other test files, so it is cleared again on the
    // way out.
    void TearDown() override { ExtraAttributes::clearAll(); }

    // The caption of the value field changes with the chosen input kind, so it is found as the
    // label whose buddy is Edit2; an empty string means no such label.
    QString valueCaption(QWidget* d)
    {
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->buddy() == d->findChild<QLineEdit*>("Edit2"))
                return l->text();
        return {};
    }

    FakeEditorServices services;
    DocumentEditor document;
};

} // namespace

TEST_F(FormDialogs, FormEditorCatalogueShowsTheKindsFieldsAndAddsItsTag)
{
    FormEditorDialog d(services);
    d.show();
    auto* catalogue = child<QListWidget>(&d, "TreeView1");
    // Ten catalogue rows, one per input kind, and none current at start, so the add button has
    // nothing to add yet.
    ASSERT_EQ(catalogue->count(), 10);
    EXPECT_EQ(catalogue->currentItem(), nullptr);
    child<QTabWidget>(&d, "PageControl1")->setCurrentIndex(1);
    // Nothing chosen: "&Dodaj" adds nothing.
    Kit::click(child<QPushButton>(&d, "SpeedButton5"), Qt::LeftButton);
    EXPECT_EQ(child<DocumentEditor>(&d, "SynEdit1")->text(), "");

    // The visible fields follow the kind: for the checkbox kind Panel1 and CheckBox3 show and
    // Panel2 hides.
    catalogue->setCurrentRow(3); // CHECKBOX
    EXPECT_FALSE(child<QWidget>(&d, "Panel2")->isVisible());
    EXPECT_TRUE(child<QWidget>(&d, "Panel1")->isVisible());
    EXPECT_TRUE(child<QCheckBox>(&d, "CheckBox3")->isVisible());
    // The image kind hides Panel1 and CheckBox1, shows ComboBox8 and renames the value field.
    catalogue->setCurrentRow(9); // IMAGE
    EXPECT_FALSE(child<QWidget>(&d, "Panel1")->isVisible());
    EXPECT_FALSE(child<QCheckBox>(&d, "CheckBox1")->isVisible());
    EXPECT_TRUE(child<QComboBox>(&d, "ComboBox8")->isVisible());
    EXPECT_EQ(valueCaption(&d), "Źródlo obrazka:");
    // The hidden kind puts the caption back and hides ComboBox8 and the style field Edit3.
    catalogue->setCurrentRow(2); // HIDDEN
    EXPECT_EQ(valueCaption(&d), "Wartosc:");
    EXPECT_FALSE(child<QComboBox>(&d, "ComboBox8")->isVisible());
    EXPECT_FALSE(child<QLineEdit>(&d, "Edit3")->isVisible());

    // The tab and hot-key boxes switch their fields.
    EXPECT_FALSE(child<QSpinBox>(&d, "SpinEdit3")->isEnabled());
    // SpinEdit3 is enabled only while CheckBox4 is ticked, and ComboBox9 only while CheckBox5 is
    // ticked; the tab and hot-key rules in the markup builder depend on these boxes.
    child<QCheckBox>(&d, "CheckBox4")->setChecked(true);
    EXPECT_TRUE(child<QSpinBox>(&d, "SpinEdit3")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(&d, "ComboBox9")->isEnabled());
    child<QCheckBox>(&d, "CheckBox5")->setChecked(true);
    EXPECT_TRUE(child<QComboBox>(&d, "ComboBox9")->isEnabled());

    // Fields filled for one kind stay; a hidden field never reaches the tag.
    child<QLineEdit>(&d, "Edit1")->setText("id");
    child<QLineEdit>(&d, "Edit2")->setText("7");
    child<QLineEdit>(&d, "Edit3")->setText("color: red");
    child<QSpinBox>(&d, "SpinEdit1")->setValue(4);
    // This first add runs while HIDDEN is current, so only NAME and VALUE are written, even though
    // size and style are filled.
    Kit::click(child<QPushButton>(&d, "SpeedButton5"), Qt::LeftButton);
    catalogue->setCurrentRow(0);
    // Row 0 (TEXT) adds the same fields with SIZE, ALIGN and STYLE. ACCESSKEY is empty because the
    // hot-key box is ticked with no letter. No TABINDEX is written because the tab box is ticked
    // at 0. The editor joins the added tags with "\n".
    Kit::click(child<QPushButton>(&d, "SpeedButton5"), Qt::LeftButton);
    EXPECT_EQ(child<DocumentEditor>(&d, "SynEdit1")->text(),
              "<INPUT type=\"HIDDEN\" NAME=\"id\" VALUE=\"7\">\n"
              "<INPUT type=\"TEXT\" NAME=\"id\" VALUE=\"7\" SIZE=\"4\" ALIGN=\"\" ACCESSKEY=\"\" STYLE=\"color: red\">");
    // Adding a tag leaves the fields filled, so the next kind can reuse them.
    EXPECT_EQ(child<QLineEdit>(&d, "Edit1")->text(), "id");

    // "&Wyczyść" empties the list and its undo history.
    Kit::click(child<QPushButton>(&d, "SpeedButton8"), Qt::LeftButton);
    auto* list = child<DocumentEditor>(&d, "SynEdit1");
    EXPECT_EQ(list->text(), "");
    // Clearing also drops the undo history, so undo cannot restore the added tags.
    list->undo();
    EXPECT_EQ(list->text(), "");
}

// Tabbing into "Dostępne elementy:" makes its first row current without
// choosing it: "&Dodaj" then adds nothing and the fields stay as they were.
// A press on a row chooses it.
TEST_F(FormDialogs, FormEditorAddsOnlyAChosenCatalogueEntry)
{
    FormEditorDialog d(services);
    d.show();
    // The dialog must be the active window for the key clicks sent through its window handle to
    // move focus inside it.
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto* pages = child<QTabWidget>(&d, "PageControl1");
    pages->setCurrentIndex(1);
    auto* catalogue = child<QListWidget>(&d, "TreeView1");
    auto* list = child<DocumentEditor>(&d, "SynEdit1");
    // Clicks go to the window at the widget's point mapped into dialog coordinates, so they pass
    // through the same hit-testing as a real press.
    const auto click = [&d](QWidget* w, QPoint at) {
        QTest::mouseClick(d.windowHandle(), Qt::LeftButton, {}, w->mapTo(&d, at));
    };
    // Caption and panel state are saved first, to show later that focusing the catalogue does not
    // change the kind.
    const QString captionBefore = valueCaption(&d);
    const bool sizeShownBefore = child<QWidget>(&d, "Panel1")->isVisible();

    pages->tabBar()->setFocus(Qt::OtherFocusReason);
    // Tab is pressed at most 40 times; if focus never reaches the catalogue, the loop stops and
    // the ASSERT below fails instead of hanging.
    for (int i = 0; i < 40 && QApplication::focusWidget() != catalogue; ++i)
        QTest::keyClick(d.windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), catalogue) << "tabbed into the catalogue";
    ASSERT_NE(catalogue->currentItem(), nullptr) << "the first row became current";
    // The first row is current but not selected, and the fields are unchanged, so the add button
    // that follows must add nothing.
    EXPECT_TRUE(catalogue->selectedItems().isEmpty());
    EXPECT_EQ(valueCaption(&d), captionBefore);
    EXPECT_EQ(child<QWidget>(&d, "Panel1")->isVisible(), sizeShownBefore);
    auto* add = child<QPushButton>(&d, "SpeedButton5");
    click(add, add->rect().center());
    EXPECT_EQ(list->text(), "");

    QListWidgetItem* checkbox = catalogue->item(3);
    // A press at the centre of row 3's rect, in viewport coordinates, selects the checkbox kind.
    click(catalogue->viewport(), catalogue->visualItemRect(checkbox).center());
    ASSERT_EQ(catalogue->selectedItems(), QList<QListWidgetItem*>({checkbox}));
    EXPECT_FALSE(child<QWidget>(&d, "Panel2")->isVisible());
    click(add, add->rect().center());
    EXPECT_TRUE(list->text().startsWith("<INPUT type=\"CHECKBOX\"")) << list->text().toStdString();
}

TEST_F(FormDialogs, FormEditorEnterBreaksALineInTheListAndOkWrapsTheSelection)
{
    Modal::queue("editforms", [this](QDialog* d) {
        auto* list = child<DocumentEditor>(d, "SynEdit1");
        list->setFocus();
        // Keys go to the focus proxy when the editor has one, because that widget receives the
        // text input.
        QWidget* view = list->focusProxy() ? list->focusProxy() : list;
        QTest::keyClicks(view, "<BR>");
        Kit::key(view, Qt::Key_Return);
        QTest::keyClicks(view, "a|b");
        // Return broke a line in the list instead of accepting the dialog, so the dialog is still
        // open here.
        EXPECT_TRUE(d->isVisible());
        child<QComboBox>(d, "ComboBox2")->setEditText("POST");
        // SpeedButton1 accepts the dialog.
        Kit::click(child<QPushButton>(d, "SpeedButton1"), Qt::LeftButton);
    });
    FormEditorDialog::insertForm(services);
    ASSERT_EQ(services.inserted.size(), 1);
    // Each list line ends in CR LF, then the selection follows, then "\r", the caret and the
    // closing tag; METHOD comes from the edited combo text.
    EXPECT_EQ(services.inserted[0],
              "<FORM ACTION=\"http://\" METHOD=\"POST\"><BR>\r\na|b\r\nzaznaczone\r" + QString(C) + "</FORM>");
    // Cancel inserts nothing.
    Modal::queue("editforms", [](QDialog* d) { d->reject(); });
    FormEditorDialog::insertForm(services);
    EXPECT_EQ(services.inserted.size(), 1);
}

TEST_F(FormDialogs, TextareaTakesTheSelectionAndEnterBreaksItsLines)
{
    Modal::queue("fmem", [this](QDialog* d) {
        auto* memo = child<QPlainTextEdit>(d, "Memo1");
        // The memo starts with the document's selection.
        EXPECT_EQ(memo->toPlainText(), "zaznaczone");
        Kit::click(memo);
        memo->moveCursor(QTextCursor::End);
        Kit::key(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "a || b");
        // Return added a "\n" inside the memo text and did not close the dialog; that "\n" stays
        // in the result, while the wrapper itself uses "\r".
        EXPECT_TRUE(d->isVisible());
        child<QLineEdit>(d, "Edit1")->setText("t");
        Kit::click(child<QPushButton>(d, "SpeedButton1"), Qt::LeftButton);
    });
    TextareaDialog::insertTextarea(services);
    EXPECT_EQ(services.inserted, QStringList({"<TEXTAREA NAME=\"t\">\rzaznaczone\na || b\r" + QString(C) + "</TEXTAREA>"}));
}

TEST_F(FormDialogs, SelectKeepsTheOrderAddedAlsoAfterADelete)
{
    Modal::queue("flist", [this](QDialog* d) {
        auto* text = child<QLineEdit>(d, "Edit2");
        auto* value = child<QLineEdit>(d, "Edit3");
        auto* add = child<QToolButton>(d, "SpeedButton5");
        for (const char* row : {"jeden", "dwa", "trzy", "cztery"}) {
            text->setText(row);
            // The value is the first letter of the text, for example "jeden" gives "j".
            value->setText(QString::fromLatin1(row).left(1));
            Kit::click(add, Qt::LeftButton);
        }
        auto* list = child<QTreeWidget>(d, "ListView1");
        ASSERT_EQ(list->topLevelItemCount(), 4);
        // "Usuń" without a selection does nothing; the Delete key removes the chosen row.
        list->clearSelection();
        Kit::click(child<QToolButton>(d, "SpeedButton6"), Qt::LeftButton);
        EXPECT_EQ(list->topLevelItemCount(), 4);
        list->setCurrentItem(list->topLevelItem(1));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
        // Removing row 1 ("dwa") leaves jeden, trzy and cztery; row 2 is now "cztery", so the
        // button click leaves jeden and trzy in their added order.
        list->setCurrentItem(list->topLevelItem(2));
        Kit::click(child<QToolButton>(d, "SpeedButton6"), Qt::LeftButton);
        // Enter is OK.
        Kit::key(text, Qt::Key_Return);
    });
    SelectDialog::insertSelect(services);
    // The document's selection follows </SELECT>, and the caret comes last.
    EXPECT_EQ(services.inserted, QStringList({"<SELECT>\r    <OPTION VALUE=\"j\">jeden</OPTION>\r"
                                              "    <OPTION VALUE=\"t\">trzy</OPTION>\r</SELECT>zaznaczone"
                                              + QString(C)}));
}

TEST_F(FormDialogs, ListsKindRefillsTheTypesAndTheAttributesFollowThePage)
{
    ListsDialog d(services);
    d.show();
    auto* kind = child<QComboBox>(&d, "ComboBox1");
    auto* types = child<QComboBox>(&d, "ComboBox3");
    auto* start = child<QSpinBox>(&d, "SpinEdit1");
    // No kind is chosen yet, but the type combo already holds the five ordered-list names.
    EXPECT_EQ(kind->currentIndex(), -1);
    EXPECT_EQ(types->count(), 5);
    kind->setCurrentIndex(0);
    types->setCurrentIndex(2);
    // Changing the kind refills the types with the three unordered names and clears the current
    // index, so type 2 from the ordered kind is not kept.
    kind->setCurrentIndex(1);
    EXPECT_EQ(types->count(), 3);
    EXPECT_EQ(types->currentIndex(), -1);
    EXPECT_EQ(types->itemText(1), "kólka");
    // The start field shows only for the ordered kind.
    EXPECT_FALSE(start->isVisible());
    kind->setCurrentIndex(0);
    EXPECT_TRUE(start->isVisible());
    EXPECT_EQ(types->count(), 5);

    services.attributesAnswer = " ID=\"x\"";
    Kit::click(child<QPushButton>(&d, "SpeedButton3"), Qt::LeftButton);
    child<QTabWidget>(&d, "PageControl1")->setCurrentIndex(1);
    Kit::click(child<QPushButton>(&d, "SpeedButton3"), Qt::LeftButton);
    // The attributes button asks for the tag of the current page, "ol" on the first and "dl" on
    // the second; the kind does not decide it.
    EXPECT_EQ(services.attributeTags, QStringList({"ol", "dl"}));
    // Switching pages keeps the style for both.
    child<QLineEdit>(&d, "Edit4")->setText("s");
    // The answer given on the definition page goes on the DL tag after the style. The grid gives
    // one empty DT/DD row here.
    EXPECT_EQ(d.text(), "<DL STYLE=\"s\"  ID=\"x\">\r   <DT>\r      <DD>\r</DL>");
}

TEST_F(FormDialogs, ListsSortPolishAndEnterInTheItemFieldRunsOk)
{
    Modal::queue("wylicz", [this](QDialog* d) {
        auto* item = child<QLineEdit>(d, "Edit1");
        for (const char* text : {"b", "ą", "A", "z|"}) {
            item->setText(QString::fromUtf8(text));
            Kit::click(child<QToolButton>(d, "SpeedButton5"), Qt::LeftButton);
        }
        // SpeedButton10 sorts: Polish order, ignoring case, gives A, ą, b, z|.
        Kit::click(child<QToolButton>(d, "SpeedButton10"), Qt::LeftButton);
        child<QComboBox>(d, "ComboBox1")->setCurrentIndex(0);
        // On the ordered kind, type position 3 writes TYPE="I".
        child<QComboBox>(d, "ComboBox3")->setCurrentIndex(3);
        child<QSpinBox>(d, "SpinEdit1")->setValue(5);
        item->setText("nie dodany");
        // Text left in the item field is not added to the list; Return there runs OK.
        Kit::key(item, Qt::Key_Return);
    });
    ListsDialog::insertList(services);
    // The lists dialog writes into the document in place of the selection and does not use
    // services.inserted; a single undo restores the original text.
    EXPECT_TRUE(services.inserted.isEmpty());
    EXPECT_EQ(document.text(), "przed <OL TYPE=\"I\" START=\"5\">\n   <LI>A\n   <LI>ą\n   <LI>b\n   <LI>z|\n</OL> po");
    document.undo();
    EXPECT_EQ(document.text(), "przed zaznaczone po");
}

TEST_F(FormDialogs, DefinitionGridCommitsTheCellBeingEdited)
{
    Modal::queue("wylicz", [this](QDialog* d) {
        child<QTabWidget>(d, "PageControl1")->setCurrentIndex(1);
        child<QSpinBox>(d, "SpinEdit2")->setValue(2);
        auto* grid = child<QTableWidget>(d, "StringGrid1");
        ASSERT_EQ(grid->rowCount(), 2);
        grid->setItem(0, 0, new QTableWidgetItem("HTML"));
        grid->setCurrentCell(1, 1);
        // editItem needs an item, so an empty one is created first if the cell has none.
        grid->editItem(grid->item(1, 1) ? grid->item(1, 1) : (grid->setItem(1, 1, new QTableWidgetItem), grid->item(1, 1)));
        // The cell editor opened by editItem holds focus, and the typed text goes to it.
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "opis");
        Kit::key(editor, Qt::Key_Return);
    });
    ListsDialog::insertList(services);
    // "opis", typed in the open cell editor before Return, reaches the markup, while the HTML cell
    // was set directly.
    EXPECT_EQ(document.text(), "przed <DL >\n   <DT>HTML\n      <DD>\n   <DT>\n      <DD>opis\n</DL> po");
}

TEST_F(FormDialogs, TheSelectAndListsRowButtonsShowPicturesWithHints)
{
    SelectDialog select(services);
    ListsDialog lists(services);
    const struct {
        QDialog* dialog;
        const char* button;
        const char* hint;
    } rows[] = {
        {&select, "SpeedButton5", "Dodaj element"},
        {&select, "SpeedButton6", "Usuń"},
        {&select, "SpeedButton7", "Wyczyść"},
        {&lists, "SpeedButton5", "Dodaj"},
        {&lists, "SpeedButton8", "Usuń"},
        {&lists, "SpeedButton9", "Wyczyść"},
        {&lists, "SpeedButton10", "Sortuj"},
    };
    // Each row button must show an icon only, with its hint as the tooltip; the stream text names
    // the failing dialog and button.
    for (const auto& r : rows) {
        auto* b = child<QToolButton>(r.dialog, r.button);
        EXPECT_FALSE(b->icon().isNull()) << r.dialog->objectName().toStdString() << ' ' << r.button;
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << r.button;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(r.hint));
    }
}
