/*
 * Drives user-defined elements end to end. Each element is a pair of .left/.right files in a
 * category folder under ElementStore::root(). ExpandMacro reads the pair, asks once for each
 * %(v…)% value through a queued "macros_vals" prompt, handles the %(c…)%, %(C…)% and %(N…)%
 * directives, and records one string in FakeEditorServices::inserted with the caret mark between
 * the parts. UserElementsPageTest builds the category combo and UserElementsPage over the same
 * store and clicks their buttons. Kit::prompt and Modal::queue answer message boxes and dialogs in
 * order, so every answer must be queued before the click or expand that raises it.
 */
#include "editor/base/filefolders.h"
#include "editor/dialogs/common/markuptext.h"
#include "editor/dialogs/elements/elementeditor.h"
#include "editor/dialogs/elements/elementexpansion.h"
#include "editor/dialogs/elements/elementstore.h"
#include "editor/dialogs/elements/userelementspage.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/modal.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The caret mark that expansion places where the cursor lands; the expected strings splice it in
// between or inside the parts.
const QChar C = MarkupText::Caret;

// Creates missing parent folders first. A failed ASSERT here returns only from this helper, not
// from the test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as "<missing>", so a comparison with real content fails
// instead of matching empty bytes.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class UserElements : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh program folder. services.path points into the site folder, so the
        // open document already counts as saved there; tests that need the save prompt clear it.
        Kit::freshProgramDir();
        root = ElementStore::root();
        site = Kit::tempDir() + "/strona";
        QDir().mkpath(site);
        services.path = site + "/index.html";
    }
    // Writes both parts of one element into the "Test" category.
    void element(const QString& name, const QByteArray& left, const QByteArray& right)
    {
        writeFile(root + "/Test/" + name + ".left", left);
        writeFile(root + "/Test/" + name + ".right", right);
    }
    // Scripts the value prompt: checks its rows, types the values into the
    // cells and presses Enter in the last one (or Esc).
    static void answer(const QStringList& labels, const QStringList& values, bool ok = true)
    {
        // The handler runs when the "macros_vals" dialog opens. Labels are read from column 0 and
        // values are typed into column 1. If there are fewer values than rows, the remaining cells
        // are left as they are.
        Modal::queue("macros_vals", [labels, values, ok](QDialog* dlg) {
            auto* grid = dlg->findChild<QTableWidget*>("vals");
            QStringList shown;
            for (int r = 0; r < grid->rowCount(); ++r)
                shown << grid->item(r, 0)->text();
            EXPECT_EQ(shown, labels);
            for (int r = 0; r < values.size(); ++r)
                grid->item(r, 1)->setText(values[r]);
            Kit::key(grid, ok ? Qt::Key_Return : Qt::Key_Escape);
        });
    }
    // Always expands from the "Test" category; the result is true when text was inserted.
    bool expand(const QString& name) { return ExpandMacro(services, "Test", name); }

    FakeEditorServices services;
    QString root, site;
};

} // namespace

TEST_F(UserElements, ValuesAreAskedOnceInOrderAndFilledEverywhere)
{
    // vLicznik appears five times but must be asked only once, with its label shown without the
    // leading "v". %(xinny)% is not a value placeholder and stays in the output.
    element("petla", "for ($%(vLicznik)% = 0; $%(vLicznik)% < %(vIle razy)%; $%(vLicznik)%++) {\r\n",
            "} // %(vLicznik)% %(xinny)%\r\n");
    // The second value itself contains a placeholder. The expected output keeps it literally,
    // showing that substituted values are not expanded again.
    answer({"Licznik", "Ile razy"}, {"i", "%(vLicznik)% || 10"});
    EXPECT_TRUE(expand("petla"));
    EXPECT_EQ(services.inserted,
              QStringList({QStringLiteral("for ($i = 0; $i < %(vLicznik)% || 10; $i++) {\r\n") + C + "} // i %(xinny)%\r\n"}));
}

TEST_F(UserElements, OneLinePartsAndTheAuthoredCaret)
{
    // "abc" and "def" have no line end and each gains "\r\n".
    element("proste", "abc", "def");
    // A bar in the left part marks the caret. It becomes C, no caret is added between the parts,
    // and the empty right part adds nothing.
    element("kursor", "<?php echo '|'; ?>\r\n", "");
    element("krotki", "%(vab)%", "");
    EXPECT_TRUE(expand("proste"));
    EXPECT_TRUE(expand("kursor"));
    // A short label is still a placeholder.
    answer({"ab"}, {"x|y"});
    EXPECT_TRUE(expand("krotki"));
    EXPECT_EQ(services.inserted, QStringList({QStringLiteral("abc\r\n") + C + "def\r\n", QStringLiteral("<?php echo '") + C + "'; ?>\r\n", QStringLiteral("x|y\r\n") + C}));
}

TEST_F(UserElements, EnterOnceInTheGridCommitsTheTypedValueAndAccepts)
{
    element("jeden", "<B>%(vTekst)%</B>", "");
    // One Enter in an open cell editor must both commit "wpisane" and accept the dialog; the
    // result is checked inside the handler, while the dialog is still alive.
    Modal::queue("macros_vals", [](QDialog* dlg) {
        auto* grid = dlg->findChild<QTableWidget*>("vals");
        grid->setCurrentCell(0, 1);
        grid->edit(grid->currentIndex());
        auto* cell = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(cell, nullptr);
        QTest::keyClicks(cell, "wpisane");
        Kit::key(cell, Qt::Key_Return);
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
    });
    EXPECT_TRUE(expand("jeden"));
    EXPECT_EQ(services.inserted, QStringList({QStringLiteral("<B>wpisane</B>\r\n") + C}));
}

TEST_F(UserElements, EscInTheValuePromptInsertsNothing)
{
    element("jeden", "<B>%(vTekst)%</B>", "");
    // Esc makes expand return false, and nothing reaches the editor.
    answer({"Tekst"}, {"x"}, false);
    EXPECT_FALSE(expand("jeden"));
    EXPECT_TRUE(services.inserted.isEmpty());
}

TEST_F(UserElements, ResourcesAreCopiedBesideTheSavedDocument)
{
    element("menu", "%(Cmenu)%%(cobrazki/pusty.gif)%<UL>", "</UL>");
    // Clearing the path makes the first resource directive ask for a save; saveAnswer supplies the
    // new document path.
    services.path.clear();
    services.saveAnswer = [this] { return site + "/nowy.html"; };
    Kit::prompt().expect("Informacja:", QMessageBox::Ok, "Musisz teraz zapisać bieżący plik");
    answer({}, {});
    EXPECT_TRUE(expand("menu"));
    // A single save serves both the folder copy and the file copy.
    EXPECT_EQ(services.saves, 1) << "asked once for both copies";
    // %(Cmenu)% copies the menu folder under its own name, while %(cobrazki/pusty.gif)% puts the
    // file directly beside the document; neither directive appears in the inserted text.
    EXPECT_EQ(readFile(site + "/menu/menu.js"), readFile(ElementStore::resourceRoot() + "/menu/menu.js"));
    EXPECT_TRUE(QFileInfo(site + "/menu/menu.css").isFile());
    EXPECT_TRUE(QFileInfo(site + "/pusty.gif").isFile());
    EXPECT_EQ(services.inserted, QStringList({QStringLiteral("<UL>\r\n") + C + "</UL>\r\n"}));

    // Again: nothing is overwritten, and the box says what was left alone.
    writeFile(site + "/pusty.gif", "moj");
    // The box is expected to name the file that was already there, and the file keeps its own
    // bytes.
    Kit::prompt().expect("Informacja:", QMessageBox::Ok, site + "/pusty.gif");
    answer({}, {});
    EXPECT_TRUE(expand("menu"));
    EXPECT_EQ(readFile(site + "/pusty.gif"), "moj");
}

TEST_F(UserElements, DeclinedSaveCopiesNothingAndSaysSo)
{
    element("obrazek", "%(cobrazki/pusty.gif)%<IMG SRC=\"pusty.gif\">", "");
    services.path.clear();
    // An empty path means the save was declined.
    services.saveAnswer = [] { return QString(); };
    // Snapshot of the working folder, to prove that the copy did not fall back to it.
    const QStringList before = QDir::current().entryList();
    Kit::prompt().expect("Informacja:", QMessageBox::Ok, "Musisz teraz zapisać");
    Kit::prompt().expect("Informacja:", QMessageBox::Ok, "nie jest zapisany");
    answer({}, {});
    // The element is still inserted even though nothing was copied.
    EXPECT_TRUE(expand("obrazek"));
    EXPECT_EQ(QDir::current().entryList(), before);
    EXPECT_EQ(services.inserted, QStringList({QStringLiteral("<IMG SRC=\"pusty.gif\">\r\n") + C}));
}

TEST_F(UserElements, ResourceOutsideTheResourceFolderCopiesNothingAndSaysSo)
{
    writeFile(Kit::tempDir() + "/tajne.txt", "sekret");
    writeFile(QFileInfo(root).absolutePath() + "/konfiguracja/x.ini", "ustawienia");
    // Each directive reaches outside the resource folder, through ../ or backslashes, to files
    // that really exist.
    element("zly", "%(c../../../tajne.txt)%%(c..\\konfiguracja\\x.ini)%%(C../konfiguracja)%zly", "");
    Kit::prompt().expect("Informacja:", QMessageBox::Ok, "dane_makr");
    answer({}, {});
    EXPECT_TRUE(expand("zly"));
    // The site folder must stay empty, and the last box must name the refused paths as written.
    EXPECT_EQ(QDir(site).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    const QString said = Kit::prompt().records().last().text;
    EXPECT_TRUE(said.contains("../../../tajne.txt")) << said.toStdString();
    EXPECT_TRUE(said.contains("../konfiguracja")) << said.toStdString();
}

TEST_F(UserElements, NewDocumentKindOpensAndSavesOneFirst)
{
    // %(Nnowa)% opens a new document, which must then be saved once before the values are asked;
    // the label keeps its space, "Tytuł strony".
    element("strona", "%(Nnowa)%<TITLE>%(vTytuł strony)%</TITLE>", "</HTML>");
    services.saveAnswer = [this] { return site + "/druga.html"; };
    Kit::prompt().expect("Informacja:", QMessageBox::Ok, "Musisz teraz zapisać bieżący plik");
    answer({"Tytuł strony"}, {"Witaj"});
    EXPECT_TRUE(expand("strona"));
    EXPECT_EQ(services.newDocuments, 1);
    EXPECT_EQ(services.saves, 1);
    EXPECT_EQ(services.inserted, QStringList({QStringLiteral("<TITLE>Witaj</TITLE>\r\n") + C + "</HTML>\r\n"}));
}

TEST_F(UserElements, MissingPartStopsWithAnError)
{
    writeFile(root + "/Test/pol.left", "x");
    // Only the left part exists, so expansion throws FileError before inserting anything.
    EXPECT_THROW(expand("pol"), FileError);
    EXPECT_TRUE(services.inserted.isEmpty());
}

class UserElementsPageTest : public UserElements {
protected:
    void SetUp() override
    {
        UserElements::SetUp();
        element("jeden", "L1\r\n", "R1\r\n");
        element("dwa", "L2\r\n", "R2\r\n");
        // Editable, so a category typed into the box and not in the list can be tried.
        box = new QComboBox(&host);
        box->setEditable(true);
        page = new UserElementsPage(box, services, &host);
        // The categories must be loaded, and one of them selected and announced through
        // categoryChanged, before the element list has rows.
        page->LoadMacroCategories();
        box->setCurrentIndex(box->findText("Test"));
        page->categoryChanged();
        // Laid out and shown, so its buttons can be clicked where a user sees them.
        auto* layout = new QVBoxLayout(&host);
        layout->addWidget(box);
        layout->addWidget(page);
        host.show();
    }
    // Returns the element list in its shown order, which puts "dwa" before "jeden".
    QStringList listed() const
    {
        QStringList out;
        auto* list = page->findChild<QTreeWidget*>("macros");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0);
        return out;
    }
    // Expects exactly one item with that exact name, then makes it current for the next command.
    void select(const QString& name)
    {
        auto* list = page->findChild<QTreeWidget*>("macros");
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list->setCurrentItem(found.first());
    }
    // Clicks a tool button by object name: 7 adds an element, 8 deletes one, 9 edits, 11 adds a
    // category and 12 deletes a category, as the prompts below show.
    void click(const char* button) { Kit::click(page->findChild<QToolButton*>(button), Qt::LeftButton); }
    // Reads the categories from the folders on disk by name, independent of what the combo shows.
    QStringList categories() const { return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }

    QWidget host;
    QComboBox* box = nullptr;
    UserElementsPage* page = nullptr;
};

TEST_F(UserElementsPageTest, ListsCategoriesAndInsertsOnDoubleClickWithADocument)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    // The combo mirrors ElementStore::categories(), which also holds categories shipped with the
    // program, such as PHP.
    EXPECT_EQ(items, ElementStore::categories());
    EXPECT_TRUE(items.contains("PHP"));
    EXPECT_EQ(listed(), QStringList({"dwa", "jeden"}));

    select("jeden");
    // With no editor set, insertion does nothing.
    page->insertSelectedElement();
    EXPECT_TRUE(services.inserted.isEmpty()) << "no document open";
    DocumentEditor editor;
    services.editor = &editor;
    page->insertSelectedElement();
    EXPECT_EQ(services.inserted, QStringList({QStringLiteral("L1\r\n") + C + "R1\r\n"}));
}

TEST_F(UserElementsPageTest, BadNamesAreRefusedForEveryCommand)
{
    const QStringList before = categories();
    // Every bad name must be refused with a message by each command: new category, new element,
    // deleting a typed category, and renaming in the editor.
    for (const char* bad : {"../x", "a/b", "..", ".x", "x:y"}) {
        SCOPED_TRACE(bad);
        Kit::prompt().expect("Podaj nazwę nowej kategorii:", QString::fromUtf8(bad));
        Kit::prompt().expect("Informacja:", QMessageBox::Ok, "niedozwolona");
        click("SpeedButton11");
        Kit::prompt().expect("Podaj nazwę nowego elementu:", QString::fromUtf8(bad));
        Kit::prompt().expect("Informacja:", QMessageBox::Ok, "niedozwolona");
        click("SpeedButton7");
        // A category typed into the box, not one of the list.
        box->setEditText(QString::fromUtf8(bad));
        Kit::prompt().expect("Usuwanie:", QMessageBox::Yes);
        Kit::prompt().expect("Informacja:", QMessageBox::Ok, "niedozwolona");
        click("SpeedButton12");
        box->setCurrentIndex(box->findText("Test"));
        page->categoryChanged();
        // A rename to the bad name is refused and the editor stays open for another.
        select("jeden");
        // After the refusal the editor opens again, so a second handler rejects it to end the loop
        // pass.
        Modal::queue("macros_editor", [bad](QDialog* d) {
            auto* name = d->findChild<QLineEdit*>("nazwa");
            name->setText(QString::fromUtf8(bad));
            d->accept();
        });
        Kit::prompt().expect("Informacja:", QMessageBox::Ok, "niedozwolona");
        Modal::queue("macros_editor", [](QDialog* d) { d->reject(); });
        click("SpeedButton9");
    }
    // Empty answers and an empty box do nothing at all.
    Kit::prompt().expect("Podaj nazwę nowej kategorii:", QString());
    click("SpeedButton11");
    Kit::prompt().expect("Podaj nazwę nowego elementu:", QString());
    click("SpeedButton7");
    box->setEditText(QString());
    Kit::prompt().expect("Usuwanie:", QMessageBox::Yes);
    click("SpeedButton12");
    // The disk must be exactly as before: the same folders, the same elements and unchanged parts.
    EXPECT_EQ(categories(), before);
    EXPECT_EQ(ElementStore::elements("Test"), QStringList({"dwa", "jeden"}));
    EXPECT_EQ(readFile(root + "/Test/jeden.left"), "L1\r\n");
}

TEST_F(UserElementsPageTest, NewElementEditRenameAndDelete)
{
    // A taken name opens nothing and empties nothing.
    Kit::prompt().expect("Podaj nazwę nowego elementu:", QStringLiteral("dwa"));
    Kit::prompt().expect("Informacja:", QMessageBox::Ok, "zajęta");
    click("SpeedButton7");
    EXPECT_EQ(readFile(root + "/Test/dwa.left"), "L2\r\n");

    Kit::prompt().expect("Podaj nazwę nowego elementu:", QStringLiteral("trzy"));
    Modal::queue("macros_editor", [](QDialog* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>("nazwa")->text(), "trzy");
        auto* left = d->findChild<DocumentEditor*>("lewo");
        // Both parts are code boxes without gutter.
        for (const char* part : {"lewo", "prawo"})
            EXPECT_EQ(d->findChild<DocumentEditor*>(part)->gutterWidth(), 0) << part;
        left->setText("<DIV>");
        // The left part was set by code and never took focus, so button 1 puts the parameter into
        // the right part; button 2 then saves. Each saved part gains "\r\n".
        Kit::click(d->findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
        Kit::click(d->findChild<QPushButton*>("SpeedButton2"), Qt::LeftButton);
    });
    click("SpeedButton7");
    EXPECT_EQ(listed(), QStringList({"dwa", "jeden", "trzy"}));
    EXPECT_EQ(readFile(root + "/Test/trzy.left"), "<DIV>\r\n");
    EXPECT_EQ(readFile(root + "/Test/trzy.right"), "%(vOpis parametru)%\r\n");

    // Renaming onto another element is refused, the editor stays open, the
    // next name goes through and keeps the edited text.
    select("jeden");
    // Text edited before a refused rename must survive into the reopened editor.
    Modal::queue("macros_editor", [](QDialog* d) {
        d->findChild<QLineEdit*>("nazwa")->setText("dwa");
        d->findChild<DocumentEditor*>("prawo")->setText("nowe R1");
        d->accept();
    });
    Kit::prompt().expect("Informacja:", QMessageBox::Ok, "zajęta");
    Modal::queue("macros_editor", [](QDialog* d) {
        EXPECT_EQ(d->findChild<DocumentEditor*>("prawo")->text(), "nowe R1");
        d->findChild<QLineEdit*>("nazwa")->setText("pierwszy");
        d->accept();
    });
    click("SpeedButton9");
    EXPECT_EQ(listed(), QStringList({"dwa", "pierwszy", "trzy"}));
    EXPECT_EQ(readFile(root + "/Test/dwa.right"), "R2\r\n");
    EXPECT_EQ(readFile(root + "/Test/pierwszy.left"), "L1\r\n");
    EXPECT_EQ(readFile(root + "/Test/pierwszy.right"), "nowe R1\r\n");

    // Esc in the editor saves nothing.
    select("dwa");
    Modal::queue("macros_editor", [](QDialog* d) {
        d->findChild<DocumentEditor*>("lewo")->setText("zmienione");
        Kit::key(d->findChild<QLineEdit*>("nazwa"), Qt::Key_Escape);
    });
    click("SpeedButton9");
    EXPECT_EQ(readFile(root + "/Test/dwa.left"), "L2\r\n");

    select("dwa");
    // Answering No keeps both files; Yes removes both parts and the list row.
    Kit::prompt().expect("Pytanie:", QMessageBox::No);
    click("SpeedButton8");
    EXPECT_TRUE(QFile::exists(root + "/Test/dwa.left"));
    Kit::prompt().expect("Pytanie:", QMessageBox::Yes, "przywrócenie nie będzie możliwe");
    click("SpeedButton8");
    EXPECT_FALSE(QFile::exists(root + "/Test/dwa.left"));
    EXPECT_FALSE(QFile::exists(root + "/Test/dwa.right"));
    EXPECT_EQ(listed(), QStringList({"pierwszy", "trzy"}));
}

TEST_F(UserElementsPageTest, NewAndDeletedCategories)
{
    Kit::prompt().expect("Podaj nazwę nowej kategorii:", QStringLiteral("JavaScript"));
    click("SpeedButton11");
    EXPECT_TRUE(QFileInfo(root + "/JavaScript").isDir());
    // A new category becomes the current combo entry.
    EXPECT_EQ(box->currentText(), "JavaScript");
    EXPECT_GE(box->findText("JavaScript"), 0);

    Kit::prompt().expect("Podaj nazwę nowej kategorii:", QStringLiteral("PHP"));
    Kit::prompt().expect("Informacja:", QMessageBox::Ok, "zajęta");
    click("SpeedButton11");

    box->setCurrentIndex(box->findText("Test"));
    // No keeps the folder; Yes removes it and its combo entry, leaving other categories alone.
    Kit::prompt().expect("Usuwanie:", QMessageBox::No);
    click("SpeedButton12");
    EXPECT_TRUE(QFileInfo(root + "/Test").isDir());
    Kit::prompt().expect("Usuwanie:", QMessageBox::Yes, "Kategoria zostanie usunięta");
    click("SpeedButton12");
    EXPECT_FALSE(QFileInfo::exists(root + "/Test"));
    EXPECT_EQ(box->findText("Test"), -1);
    EXPECT_TRUE(QFileInfo(root + "/PHP").isDir());
    EXPECT_TRUE(QFileInfo(root + "/JavaScript").isDir());
}

TEST(ElementEditorParameter, GoesIntoTheLeftPartOnlyWhileItHasTheFocus)
{
    Kit::freshProgramDir();
    FakeEditorServices services;
    ElementEditor editor(services);
    editor.setElement("e", {"L", "R"});
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    auto* name = editor.findChild<QLineEdit*>("nazwa");
    auto* left = editor.findChild<DocumentEditor*>("lewo");
    auto* right = editor.findChild<DocumentEditor*>("prawo");
    auto* parameter = editor.findChild<QPushButton*>("SpeedButton1");
    const QString p = QStringLiteral("%(vOpis parametru)%");

    // A click places the caret; put it at the end of the part again.
    Kit::click(left);
    // setCaret takes a 1-based line and column: (1,2) is just after "L", and (1,1) further down is
    // before "R".
    left->setCaret(1, 2);
    // The left part had the focus last, so the parameter goes into the left part.
    Kit::click(parameter);
    EXPECT_EQ(left->text(), "L" + p);
    EXPECT_EQ(right->text(), "R");

    // The name box had the focus after the left part: the right part gets it.
    right->setCaret(1, 2);
    Kit::click(name);
    Kit::click(parameter);
    EXPECT_EQ(left->text(), "L" + p);
    EXPECT_EQ(right->text(), "R" + p);

    Kit::click(right);
    right->setCaret(1, 1);
    Kit::click(parameter);
    EXPECT_EQ(left->text(), "L" + p);
    EXPECT_EQ(right->text(), p + "R" + p);
}
