// The find window on editors of its own, through FakeEditorServices. Every
// press, key and tick goes in as a user's does, through the kit.
#include "editor/search/findwindow.h"
#include "editor/text/documenteditor.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

void PrintTo(const TextPos& p, std::ostream* os) { *os << "(" << p.line << "," << p.column << ")"; }

namespace {

template <typename T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// A find window as the command opens one: on the heap, shown, and gone when
// it is closed.
FindWindow* openFindWindow(FakeEditorServices& services, SearchMemory& memory, FindWindow::Page page)
{
    auto* window = new FindWindow(services, memory, page);
    window->show();
    return window;
}

// A box or a radio button is clicked on its mark: the rest of a wide one
// is not its to take.
void tick(QAbstractButton* box)
{
    ASSERT_TRUE(box);
    Kit::click(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

void showPage(FindWindow* window, int page)
{
    QTabBar* tabs = child<QTabWidget>(window, "PageControl1")->tabBar();
    Kit::click(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    ASSERT_EQ(tabs->currentIndex(), page);
}

// Clicks into the box, selects what it holds and types the text over it.
void typeInto(FindWindow* window, const char* box, const QString& text)
{
    auto* edit = child<QLineEdit>(window, box);
    Kit::click(edit);
    ASSERT_TRUE(edit->hasFocus()) << box;
    Kit::key(edit, Qt::Key_A, Qt::ControlModifier);
    Kit::type(edit, text);
    EXPECT_EQ(edit->text(), text) << box;
}

// Closes the window whatever is left of it when a test ends early.
struct Closer {
    QPointer<FindWindow> window;
    ~Closer() { delete window.data(); }
};

} // namespace

TEST(FindWindow, enterOnTheReplacePageSearchesTheFindPagesTextAndRemembersIt)
{
    FakeEditorServices services;
    DocumentEditor editor;
    editor.setText(QStringLiteral("beta alfa beta alfa alfa"));
    services.editor = &editor;
    SearchMemory memory;
    FindWindow* window = openFindWindow(services, memory, FindWindow::ReplacePage);
    Closer closer {window};
    EXPECT_EQ(child<QTabWidget>(window, "PageControl1")->currentIndex(), 1);
    EXPECT_FALSE(child<QCheckBox>(window, "CheckBox4")->isChecked());
    showPage(window, 0);
    typeInto(window, "Edit1", QStringLiteral("alfa"));
    showPage(window, 1);
    typeInto(window, "Edit2", QStringLiteral("beta"));
    Kit::key(window, Qt::Key_Return);
    EXPECT_EQ(editor.selectedText(), QStringLiteral("alfa"));
    EXPECT_EQ(editor.selectionStart(), (TextPos {1, 6}));
    EXPECT_EQ(editor.text(), QStringLiteral("beta alfa beta alfa alfa"));
    EXPECT_EQ(memory.LastSearchText, QStringLiteral("alfa"));
    EXPECT_EQ(memory.SearchOptions, 0);
    EXPECT_EQ(child<QLineEdit>(window, "Edit2")->text(), QStringLiteral("beta"));

    // On the find page, and from a box under the pages, Enter finds the next.
    showPage(window, 0);
    Kit::click(child<QLineEdit>(window, "Edit1"));
    Kit::key(window, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(editor.selectionStart(), (TextPos {1, 16}));
    tick(child<QCheckBox>(window, "wielkosc"));
    tick(child<QCheckBox>(window, "wielkosc"));
    ASSERT_TRUE(child<QCheckBox>(window, "wielkosc")->hasFocus());
    Kit::key(window, Qt::Key_Return);
    EXPECT_EQ(editor.selectionStart(), (TextPos {1, 21}));
    EXPECT_EQ(child<QLineEdit>(window, "Edit1")->text(), QStringLiteral("alfa"));
}

TEST(FindWindow, aSelectionTicksSelectionOnlyAndTheFindButtonStoresEveryOptionBit)
{
    FakeEditorServices services;
    DocumentEditor editor;
    editor.setText(QStringLiteral("Ala ala ALA\nala"));
    editor.setSelection({1, 1}, {1, 12});
    services.editor = &editor;
    SearchMemory memory;
    FindWindow* window = openFindWindow(services, memory, FindWindow::FindPage);
    Closer closer {window};
    EXPECT_TRUE(child<QCheckBox>(window, "CheckBox4")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(window, "RadioButton1")->isChecked());
    tick(child<QCheckBox>(window, "wielkosc"));
    tick(child<QCheckBox>(window, "cale"));
    tick(child<QRadioButton>(window, "dol"));
    typeInto(window, "Edit1", QStringLiteral("ala"));
    Kit::click(child<QPushButton>(window, "SpeedButton1"));
    EXPECT_EQ(memory.SearchOptions, 1 | 2 | 4 | 16);
    EXPECT_EQ(editor.selectedText(), QStringLiteral("ala"));
    EXPECT_EQ(editor.selectionStart(), (TextPos {1, 5}));
}

TEST(FindWindow, replaceAllInAllDocumentsStartsAtEachCaretAndLeavesTheActiveDocumentActive)
{
    FakeEditorServices services;
    DocumentEditor a, b, c;
    const QString text = QStringLiteral("kot pies kot\nkot");
    for (DocumentEditor* e : {&a, &b, &c}) {
        e->setText(text);
        services.editors << e;
    }
    a.setCaret(1, 1);
    b.setCaret(1, 5); // after the first "kot"
    c.setCaret(2, 1);
    services.selectDocument(1);
    services.selectedDocuments.clear();
    SearchMemory memory;
    FindWindow* window = openFindWindow(services, memory, FindWindow::ReplacePage);
    Closer closer {window};
    typeInto(window, "Edit2", QStringLiteral("kot"));
    typeInto(window, "Edit3", QStringLiteral("kotek"));
    tick(child<QCheckBox>(window, "CheckBox1"));
    Kit::click(child<QPushButton>(window, "SpeedButton4"));
    EXPECT_EQ(a.text(), QStringLiteral("kotek pies kotek\nkotek"));
    EXPECT_EQ(b.text(), QStringLiteral("kot pies kotek\nkotek"));
    EXPECT_EQ(c.text(), QStringLiteral("kot pies kot\nkotek"));
    EXPECT_EQ(services.selectedDocuments, (QList<int> {0, 1, 2, 1}));
    EXPECT_EQ(services.CurrentEditor(), &b);
    // Replace all searches nothing for "Szukaj ponownie".
    EXPECT_TRUE(memory.LastSearchText.isEmpty());

    // Without the box only the current document, one occurrence at a time
    // with "&Zastąp ...".
    tick(child<QCheckBox>(window, "CheckBox1"));
    typeInto(window, "Edit2", QStringLiteral("pies"));
    typeInto(window, "Edit3", QStringLiteral("psa"));
    b.setCaret(1, 1);
    Kit::click(child<QPushButton>(window, "SpeedButton5"));
    EXPECT_EQ(b.text(), QStringLiteral("kot psa kotek\nkotek"));
    EXPECT_EQ(a.text(), QStringLiteral("kotek pies kotek\nkotek"));
}

// A read-only page among the open ones is left as it is, and the others are
// still replaced; on its own neither replace button changes it.
TEST(FindWindow, aReadOnlyDocumentIsLeftAloneAndTheOthersAreStillReplaced)
{
    const struct {
        const char* name;
        int readOnly; // which of the three
        bool allDocuments;
        const char* button;
    } cases[] = {
        {"allDocumentsTheFirstReadOnly", 0, true, "SpeedButton4"},
        {"allDocumentsTheActiveReadOnly", 1, true, "SpeedButton4"},
        {"allDocumentsTheLastReadOnly", 2, true, "SpeedButton4"},
        {"replaceAllInTheReadOnlyOne", 1, false, "SpeedButton4"},
        {"replaceOneInTheReadOnlyOne", 1, false, "SpeedButton5"},
    };
    const QString text = QStringLiteral("kot pies\nkot");
    const QString replaced = QStringLiteral("kotek pies\nkotek");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEditorServices services;
        DocumentEditor docs[3];
        for (DocumentEditor& e : docs) {
            e.setText(text);
            e.setModified(false);
            e.setCaret(1, 1);
            services.editors << &e;
        }
        docs[c.readOnly].setReadOnly(true);
        services.selectDocument(1);
        SearchMemory memory;
        FindWindow* window = openFindWindow(services, memory, FindWindow::ReplacePage);
        Closer closer {window};
        typeInto(window, "Edit2", QStringLiteral("kot"));
        typeInto(window, "Edit3", QStringLiteral("kotek"));
        if (c.allDocuments)
            tick(child<QCheckBox>(window, "CheckBox1"));
        Kit::click(child<QPushButton>(window, c.button));
        for (int i = 0; i < 3; ++i) {
            const bool untouched = i == c.readOnly || (!c.allDocuments && i != 1);
            EXPECT_EQ(docs[i].text(), untouched ? text : replaced) << i;
            EXPECT_EQ(docs[i].isModified(), !untouched) << i;
            EXPECT_EQ(docs[i].caret(), (TextPos {1, 1})) << i;
        }
        EXPECT_EQ(services.CurrentEditor(), &docs[1]);
    }
}

// Esc and "&Zamknij" close the window on either page, and it frees itself.
TEST(FindWindow, escAndTheCloseButtonCloseTheWindowAndItGoes)
{
    const struct {
        const char* name;
        FindWindow::Page page;
        bool escape;
    } cases[] = {
        {"escOnTheFindPage", FindWindow::FindPage, true},
        {"escOnTheReplacePage", FindWindow::ReplacePage, true},
        {"closeButtonOnTheFindPage", FindWindow::FindPage, false},
        {"closeButtonOnTheReplacePage", FindWindow::ReplacePage, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEditorServices services;
        DocumentEditor editor;
        editor.setText(QStringLiteral("kot"));
        services.editor = &editor;
        SearchMemory memory;
        QPointer<FindWindow> window = openFindWindow(services, memory, c.page);
        Closer closer {window};
        typeInto(window, c.page == FindWindow::FindPage ? "Edit1" : "Edit2", QStringLiteral("kot"));
        if (c.escape)
            Kit::key(window, Qt::Key_Escape);
        else
            Kit::click(child<QPushButton>(window, "SpeedButton3"));
        QTRY_VERIFY(window.isNull());
        EXPECT_EQ(editor.text(), QStringLiteral("kot"));
    }
}

// Alt and a button's letter presses that button, from whichever field has
// the text cursor, and types nothing into it. Where a button shares its
// letter, the open page's own button takes it: Alt+D is "Znaj&dź " on the
// find page ("&dół" has it on the other), Alt+Z "&Zastąp ..." on the replace
// page and "&Zamknij" on the find page, Alt+W "... &wszystkie".
TEST(FindWindow, altAndAButtonsLetterPressesTheOpenPagesButton)
{
    const struct {
        const char* name;
        FindWindow::Page page;
        Qt::Key letter;
        const char* text; // the document afterwards
        TextPos selectionStart;
        bool closes;
    } cases[] = {
        {"altDFinds", FindWindow::FindPage, Qt::Key_D, "kot kot kot", {1, 5}, false},
        {"altZReplacesOne", FindWindow::ReplacePage, Qt::Key_Z, "kot pies kot", {1, 9}, false},
        {"altWReplacesAll", FindWindow::ReplacePage, Qt::Key_W, "kot pies pies", {1, 2}, false},
        {"altZClosesOnTheFindPage", FindWindow::FindPage, Qt::Key_Z, "kot kot kot", {1, 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEditorServices services;
        DocumentEditor editor;
        editor.setText(QStringLiteral("kot kot kot"));
        editor.setCaret(1, 2);
        services.editor = &editor;
        SearchMemory memory;
        QPointer<FindWindow> window = openFindWindow(services, memory, c.page);
        Closer closer {window};
        const char* box = c.page == FindWindow::FindPage ? "Edit1" : "Edit2";
        typeInto(window, box, QStringLiteral("kot"));
        if (c.page == FindWindow::ReplacePage) {
            typeInto(window, "Edit3", QStringLiteral("pies"));
            Kit::click(child<QLineEdit>(window, box));
        }
        Kit::key(window, c.letter, Qt::AltModifier);
        if (c.closes) {
            QTRY_VERIFY(window.isNull());
        } else {
            QTRY_COMPARE(editor.text(), QString::fromLatin1(c.text));
            QTRY_COMPARE(editor.selectionStart(), c.selectionStart);
            ASSERT_FALSE(window.isNull());
            EXPECT_EQ(child<QLineEdit>(window, box)->text(), QStringLiteral("kot"));
            EXPECT_EQ(child<QTabWidget>(window, "PageControl1")->currentIndex(), int(c.page));
        }
        EXPECT_EQ(editor.text(), QString::fromLatin1(c.text));
    }
}

// On the replace page "&dół", with no button of that letter there, takes Alt+D.
TEST(FindWindow, altDOnTheReplacePageChoosesDownward)
{
    FakeEditorServices services;
    DocumentEditor editor;
    editor.setText(QStringLiteral("kot"));
    services.editor = &editor;
    SearchMemory memory;
    FindWindow* window = openFindWindow(services, memory, FindWindow::ReplacePage);
    Closer closer {window};
    tick(child<QRadioButton>(window, "dol"));
    Kit::click(child<QLineEdit>(window, "Edit2"));
    Kit::key(window, Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(child<QRadioButton>(window, "RadioButton1")->isChecked());
    EXPECT_EQ(window->options(), 0);
    EXPECT_TRUE(child<QLineEdit>(window, "Edit2")->text().isEmpty());
}
