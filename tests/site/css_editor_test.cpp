/*
 * Tests drive the CSS editor dialog through its three entry points: editFieldStyle, editStyleSheet
 * and editForTag, each on FakeEditorServices. Each test queues a handler for the "css_editor"
 * dialog before calling an entry point. The handler works the dialog's widgets by object name and
 * has to close the dialog itself: SpeedButton6 to confirm, SpeedButton9 or Esc to cancel. A dialog
 * opened from inside, such as the "colorfrm" palette, is queued within the handler before the
 * action that opens it. After the call, the test checks the returned style or the text recorded in
 * services.inserted.
 */
#include "editor/dialogs/common/palettedialog.h"
#include "editor/site/csseditor.h"
#include "editor/text/documenteditor.h"
#include "platform/core/datapaths.h"
#include "platform/ui/modal.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Every text the editor inserts is expected to end with this character, so it is appended to each
// expected string.
const QChar kMarker(0xE000);

template <typename T>
T* child(QDialog* d, const char* name)
{
    T* w = d->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

DocumentEditor* kod(QDialog* d) { return child<DocumentEditor>(d, "kod"); }
QComboBox* values(QDialog* d) { return child<QComboBox>(d, "ComboBox1"); }
void click(QDialog* d, const char* button) { Kit::click(child<QPushButton>(d, button)); }

// Walks every item, children of groups included, and makes the first one whose column 0 matches
// the current item. If none matches, it records a failure and returns null.
QTreeWidgetItem* selectProperty(QDialog* d, const QString& name)
{
    auto* tree = child<QTreeWidget>(d, "css_elements");
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == name) {
            tree->setCurrentItem(*it);
            return *it;
        }
    ADD_FAILURE() << "no property " << name.toStdString();
    return nullptr;
}

// Picks a value from ComboBox1's list as the user does.
void pickValue(QDialog* d, const QString& value)
{
    QComboBox* box = values(d);
    const int i = box->findText(value);
    ASSERT_GE(i, 0) << value.toStdString();
    // setCurrentIndex does not emit activated, and only activated makes the dialog prompt for a
    // placeholder, so the signal is emitted by hand.
    box->setCurrentIndex(i);
    emit box->activated(i);
}

class CssEditorTest : public testing::Test {
protected:
    FakeEditorServices services;
};

TEST_F(CssEditorTest, FieldStyleComesBackJoinedAfterOkAndAsGivenAfterCancel)
{
    // Traced results: "; " separated declarations go one per line, each ending with ";", and are
    // joined back with spaces. A single declaration without ";" comes back unchanged. A trailing
    // blank part becomes its own ";" line, giving "margin: 0; ;".
    const struct {
        const char* style;
        QStringList lines;
        const char* result;
    } cases[] = {
        {"color: red; font-size: 12px", {"color: red;", "font-size: 12px;"}, "color: red; font-size: 12px;"},
        {"color:red", {"color:red"}, "color:red"},
        {"margin: 0;   ", {"margin: 0;", ";"}, "margin: 0; ;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // The handler captures `c` by reference, which holds because it runs inside editFieldStyle
        // during the same loop pass.
        Modal::queue("css_editor", [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Edytor styli CSS:");
            EXPECT_EQ(kod(d)->lines(), c.lines);
            // A code box without gutter.
            EXPECT_EQ(kod(d)->gutterWidth(), 0);
            EXPECT_EQ(child<QPlainTextEdit>(d, "Memo1")->toPlainText(), "Kliknij na atrybut, aby uzyskać \njego opis ..");
            // No rules in a field's style.
            EXPECT_FALSE(child<QComboBox>(d, "ComboBox2")->isEnabled());
            EXPECT_FALSE(child<QPushButton>(d, "SpeedButton2")->isEnabled());
            EXPECT_FALSE(child<QLabel>(d, "selectorLabel")->isEnabled());
            click(d, "SpeedButton6");
        });
        EXPECT_EQ(CssEditor::editFieldStyle(services, QString::fromUtf8(c.style)), QString::fromUtf8(c.result));
    }

    // Esc cancels, also from the code box.
    Modal::queue("css_editor", [&](QDialog* d) {
        kod(d)->setText("width: 1px;");
        kod(d)->setFocus();
        ASSERT_NE(kod(d)->focusProxy(), nullptr);
        // Esc is sent to the code box's focus proxy and still closes the dialog. The original "a:
        // b" is returned even though the code box was changed.
        Kit::key(kod(d)->focusProxy(), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(CssEditor::editFieldStyle(services, "a: b"), "a: b");

    // Cancelling returns the given text exactly, spaces included, with no reformatting.
    const QString given = "  color: red;font-size:12px  ";
    Modal::queue("css_editor", [&](QDialog* d) {
        kod(d)->setText("width: 1px;");
        click(d, "SpeedButton9");
    });
    EXPECT_EQ(CssEditor::editFieldStyle(services, given), given);
    // editFieldStyle only returns the style; nothing is inserted into a document.
    EXPECT_TRUE(services.inserted.isEmpty());
}

TEST_F(CssEditorTest, ColourFromThePaletteEndsTheStyle)
{
    QString chosen;
    Modal::queue("css_editor", [&](QDialog* d) {
        selectProperty(d, "color");
        EXPECT_TRUE(child<QPlainTextEdit>(d, "Memo1")->toPlainText().contains("Kolor tekstu"));
        // The palette handler must be queued before pickValue opens the palette. htmlText is read
        // before insertColour closes it.
        Modal::queue("colorfrm", [&](QDialog* palette) {
            auto* f = qobject_cast<PaletteDialog*>(palette);
            ASSERT_NE(f, nullptr);
            f->swatchClicked(37);
            chosen = f->htmlText();
            f->insertColour();
        });
        pickValue(d, "[kolor]");
        EXPECT_EQ(values(d)->currentText(), chosen);
        click(d, "SpeedButton1");
        click(d, "SpeedButton6");
    });
    const QString result = CssEditor::editFieldStyle(services, "margin: 0;");
    ASSERT_TRUE(chosen.startsWith('#')) << chosen.toStdString();
    // The chosen colour follows the existing "margin: 0;" with no space between them.
    EXPECT_EQ(result, "margin: 0;color: " + chosen + ";");
}

TEST_F(CssEditorTest, PlaceholdersAskForTheirValue)
{
    // The answer keeps only the file name under "obrazki/", standing for the document's resource
    // path.
    services.resourceAnswer = [](const QString& path) { return "obrazki/" + path.section('/', -1); };
    Modal::queue("css_editor", [&](QDialog* d) {
        selectProperty(d, "color");
        const int count = values(d)->count();
        // Cancelling the palette leaves the placeholder.
        Modal::queue("colorfrm", [](QDialog* palette) { palette->reject(); });
        pickValue(d, "[kolor]");
        EXPECT_EQ(values(d)->currentText(), "[kolor]");
        // Cancelling the palette adds no entry to the value list.
        EXPECT_EQ(values(d)->count(), count);

        // A file becomes a CSS address of the document's resource path.
        selectProperty(d, "background-image");
        Kit::prompt().expectFile("Otwórz dokument:", Kit::tempDir() + "/tło's.gif");
        pickValue(d, "[URL]");
        // The apostrophe in the file name is escaped with a backslash inside url('...').
        EXPECT_EQ(values(d)->currentText(), "url('obrazki/tło\\'s.gif')");

        selectProperty(d, "list-style-image");
        // With no file chosen, the placeholder stays as it was.
        Kit::prompt().expect("Otwórz dokument:", ScriptedPrompt::NoAnswer {});
        pickValue(d, "[plik]");
        EXPECT_EQ(values(d)->currentText(), "[plik]");

        selectProperty(d, "font-family");
        Kit::prompt().expect("Czcionka", QFont("DejaVu Serif"));
        pickValue(d, "[nazwa]");
        EXPECT_EQ(values(d)->currentText(), "DejaVu Serif");
        // Values the placeholders added last while the property stays selected.
        selectProperty(d, "font-style");
        selectProperty(d, "font-family");
        EXPECT_EQ(values(d)->findText("DejaVu Serif"), -1);

        // Typing a placeholder asks nothing; only picking it does.
        values(d)->setEditText("[kolor]");
        click(d, "SpeedButton1");
        // The code box started empty, so after the click it holds only this declaration, with the
        // placeholder written literally.
        EXPECT_EQ(kod(d)->text(), "font-family: [kolor];");
        click(d, "SpeedButton9");
    });
    CssEditor::editFieldStyle(services, "");
}

TEST_F(CssEditorTest, TreeDoubleClickHelpAndMissingDefinitions)
{
    Modal::queue("css_editor", [&](QDialog* d) {
        QTreeWidgetItem* item = selectProperty(d, "text-indent");
        auto* tree = child<QTreeWidget>(d, "css_elements");
        // "text-indent: " has 13 characters, so the caret lands at column 14, between the space
        // and ";".
        emit tree->itemDoubleClicked(item, 0);
        EXPECT_EQ(kod(d)->text(), "text-indent: ;");
        EXPECT_EQ(kod(d)->caret(), (TextPos {1, 14}));
        click(d, "SpeedButton3");
        // The help page path is recorded with backslashes.
        EXPECT_EQ(services.helpPages, QStringList({"html\\s\\text-indent.htm"}));
        // Groups hold properties; every property shows the same picture.
        EXPECT_EQ(item->parent()->text(0), "Tekst");
        EXPECT_FALSE(item->icon(0).isNull());
        click(d, "SpeedButton9");
    });
    CssEditor::editFieldStyle(services, "");

    Kit::freshProgramDir();
    // Without the definition file, the tree is empty and Memo1 reports the missing file.
    ASSERT_TRUE(QFile::remove(DataPaths::data("definicje/css/css.trv")));
    Modal::queue("css_editor", [&](QDialog* d) {
        EXPECT_EQ(child<QTreeWidget>(d, "css_elements")->topLevelItemCount(), 0);
        EXPECT_TRUE(child<QPlainTextEdit>(d, "Memo1")->toPlainText().startsWith("Brak pliku definicji: "));
        click(d, "SpeedButton6");
    });
    // Even without definitions, OK still joins the declarations and adds the final ";".
    EXPECT_EQ(CssEditor::editFieldStyle(services, "a: b; c: d"), "a: b; c: d;");
}

TEST_F(CssEditorTest, ClickOnADeclarationEditsIt)
{
    Modal::queue("css_editor", [&](QDialog* d) {
        DocumentEditor* code = kod(d);
        code->setText("P {\n  font-weight: bold;\n\n  red\n}");
        auto* tree = child<QTreeWidget>(d, "css_elements");
        auto clickAt = [&](int line, int column) {
            code->setCaret(line, column);
            emit code->clicked();
        };
        // Not while the box is unticked.
        QTreeWidgetItem* before = tree->currentItem();
        clickAt(2, 5);
        EXPECT_EQ(tree->currentItem(), before);
        EXPECT_FALSE(code->hasSelection());

        child<QCheckBox>(d, "CheckBox1")->setChecked(true);
        // Column 5 falls inside "font-weight" after its two spaces of indent. The property becomes
        // current, its value list is filled, and the declaration is selected without the indent.
        clickAt(2, 5);
        ASSERT_NE(tree->currentItem(), nullptr);
        EXPECT_EQ(tree->currentItem()->text(0), "font-weight");
        EXPECT_EQ(values(d)->currentText(), "bold");
        EXPECT_GE(values(d)->findText("900"), 0) << "the property's values are listed";
        EXPECT_EQ(code->selectedText(), "font-weight: bold;");

        // An empty line does nothing; no ":" asks the user to click a name.
        clickAt(3, 1);
        EXPECT_EQ(tree->currentItem()->text(0), "font-weight");
        Kit::prompt().expect("Sugestia:", QMessageBox::Ok, "Kliknij w nazwę atrybutu");
        clickAt(4, 4);
        EXPECT_EQ(values(d)->currentText(), "bold");

        // A name that is no property leaves the tree as it was.
        code->setText("zoom: 2;");
        // "zoom" is not in the tree, but its value still reaches the value box and the declaration
        // is still selected.
        clickAt(1, 2);
        EXPECT_EQ(tree->currentItem()->text(0), "font-weight");
        EXPECT_EQ(values(d)->currentText(), "2");
        EXPECT_EQ(code->selectedText(), "zoom: 2;");
        click(d, "SpeedButton9");
    });
    CssEditor::editFieldStyle(services, "");
}

TEST_F(CssEditorTest, StyleSheetInsertsTheStyleElement)
{
    Modal::queue("css_editor", [&](QDialog* d) {
        EXPECT_TRUE(kod(d)->isEmpty());
        auto* selectors = child<QComboBox>(d, "ComboBox2");
        EXPECT_TRUE(selectors->isEnabled());
        // For a whole style sheet, the selector box is enabled and holds 96 selectors, with BODY
        // first.
        EXPECT_EQ(selectors->count(), 96);
        EXPECT_EQ(selectors->currentText(), "BODY");
        click(d, "SpeedButton6");
    });
    CssEditor::editStyleSheet(services);
    EXPECT_EQ(services.inserted, QStringList({QString("<STYLE TYPE=\"text/css\">\r<!--\r-->\r</STYLE>") + kMarker}));

    services.inserted.clear();
    Modal::queue("css_editor", [&](QDialog* d) {
        click(d, "SpeedButton2");
        // SpeedButton2 adds a rule for the current selector and puts the caret on the empty line
        // inside its braces.
        EXPECT_EQ(kod(d)->text(), "BODY {\n\n}\n");
        EXPECT_EQ(kod(d)->caret(), (TextPos {2, 1}));
        selectProperty(d, "color");
        values(d)->setEditText("a|b");
        click(d, "SpeedButton1");
        child<QComboBox>(d, "ComboBox2")->setEditText("A:hover");
        click(d, "SpeedButton2");
        EXPECT_EQ(kod(d)->caret(), (TextPos {6, 1}));
        click(d, "SpeedButton6");
    });
    CssEditor::editStyleSheet(services);
    // The code's lines are joined with "\r\n" inside the wrapper, whose own lines are joined with
    // "\r". The "|" in the value is kept literally.
    EXPECT_EQ(services.inserted,
              QStringList({QString("<STYLE TYPE=\"text/css\">\r<!--\rBODY {\r\ncolor: a|b;\r\n}\r\n\r\nA:hover {\r\n\r\n}"
                                   "\r\n\r\n-->\r</STYLE>")
                           + kMarker}));
}

TEST_F(CssEditorTest, ForTagWrapsTheSelection)
{
    DocumentEditor document;
    // The selection from column 3 to 7 is "a||b", which each menu item wraps or replaces.
    services.editor = &document;
    // The code's lines are joined with spaces. SPAN closes in upper case, DIV and P in lower case,
    // and the last two items give only an attribute or a brace block.
    const struct {
        const char* item;
        QString text;
    } cases[] = {
        {"JakoSPANSTYLE1", "<SPAN STYLE=\"color: red; x: a|b;\">a||b</SPAN>"},
        {"Jako1", "<DIV STYLE=\"color: red; x: a|b;\">a||b</div>"},
        {"jakoPSTYLEP1", "<P STYLE=\"color: red; x: a|b;\">a||b</p>"},
        {"jakoSTYLE1", "STYLE=\"color: red; x: a|b;\""},
        {"jako2", "{ color: red; x: a|b; }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        services.inserted.clear();
        document.setText("x a||b y");
        document.setSelection({1, 3}, {1, 7});
        Modal::queue("css_editor", [&](QDialog* d) {
            EXPECT_FALSE(child<QComboBox>(d, "ComboBox2")->isEnabled());
            kod(d)->setText("color: red;\nx: a|b;");
            // For a tag, SpeedButton6 opens PopupMenu2 instead of closing the dialog. Triggering
            // one of its actions completes the insert.
            click(d, "SpeedButton6");
            auto* menu = child<QMenu>(d, "PopupMenu2");
            ASSERT_TRUE(menu->isVisible());
            child<QAction>(d, c.item)->trigger();
        });
        CssEditor::editForTag(services);
        EXPECT_EQ(services.inserted, QStringList({c.text + kMarker}));
    }

    // Closing the menu without a choice leaves the editor open.
    services.inserted.clear();
    Modal::queue("css_editor", [&](QDialog* d) {
        click(d, "SpeedButton6");
        auto* menu = child<QMenu>(d, "PopupMenu2");
        ASSERT_TRUE(menu->isVisible());
        // Esc closes only the menu. The dialog stays open with its result still Rejected, and
        // SpeedButton9 then cancels without inserting anything.
        Kit::key(menu, Qt::Key_Escape);
        EXPECT_FALSE(menu->isVisible());
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Rejected);
        click(d, "SpeedButton9");
    });
    CssEditor::editForTag(services);
    EXPECT_TRUE(services.inserted.isEmpty());
}

} // namespace
