// The find window on editors of its own, through FakeEditorServices.
#include "editor/search/findwindow.h"
#include "editor/text/documenteditor.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

template <typename T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

} // namespace

TEST(FindWindow, enterOnTheReplacePageSearchesTheFindPagesTextAndRemembersIt)
{
    FakeEditorServices services;
    DocumentEditor editor;
    editor.setText(QStringLiteral("beta alfa beta alfa"));
    services.editor = &editor;
    SearchMemory memory;
    auto* window = new FindWindow(services, memory, FindWindow::ReplacePage);
    window->show();
    EXPECT_EQ(child<QTabWidget>(window, "PageControl1")->currentIndex(), 1);
    EXPECT_FALSE(child<QCheckBox>(window, "CheckBox4")->isChecked());
    child<QLineEdit>(window, "Edit1")->setText(QStringLiteral("alfa"));
    child<QLineEdit>(window, "Edit2")->setText(QStringLiteral("beta"));
    QTest::keyClick(child<QLineEdit>(window, "Edit2"), Qt::Key_Return);
    EXPECT_EQ(editor.selectedText(), QStringLiteral("alfa"));
    EXPECT_EQ(editor.selectionStart(), (TextPos {1, 6}));
    EXPECT_EQ(memory.LastSearchText, QStringLiteral("alfa"));
    EXPECT_EQ(memory.SearchOptions, 0);

    // Esc closes the window, and it goes.
    QPointer<FindWindow> gone = window;
    QTest::keyClick(child<QLineEdit>(window, "Edit2"), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(gone.isNull(), 5000);
}

TEST(FindWindow, aSelectionTicksSelectionOnlyAndTheFindButtonStoresEveryOptionBit)
{
    FakeEditorServices services;
    DocumentEditor editor;
    editor.setText(QStringLiteral("Ala ala ALA\nala"));
    editor.setSelection({1, 1}, {1, 12});
    services.editor = &editor;
    SearchMemory memory;
    FindWindow window(services, memory, FindWindow::FindPage);
    EXPECT_TRUE(child<QCheckBox>(&window, "CheckBox4")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&window, "RadioButton1")->isChecked());
    child<QCheckBox>(&window, "wielkosc")->setChecked(true);
    child<QCheckBox>(&window, "cale")->setChecked(true);
    child<QRadioButton>(&window, "dol")->setChecked(true);
    child<QLineEdit>(&window, "Edit1")->setText(QStringLiteral("ala"));
    child<QPushButton>(&window, "SpeedButton1")->click();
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
    FindWindow window(services, memory, FindWindow::ReplacePage);
    child<QLineEdit>(&window, "Edit2")->setText(QStringLiteral("kot"));
    child<QLineEdit>(&window, "Edit3")->setText(QStringLiteral("kotek"));
    child<QCheckBox>(&window, "CheckBox1")->setChecked(true);
    child<QPushButton>(&window, "SpeedButton4")->click();
    EXPECT_EQ(a.text(), QStringLiteral("kotek pies kotek\nkotek"));
    EXPECT_EQ(b.text(), QStringLiteral("kot pies kotek\nkotek"));
    EXPECT_EQ(c.text(), QStringLiteral("kot pies kot\nkotek"));
    EXPECT_EQ(services.selectedDocuments, (QList<int> {0, 1, 2, 1}));
    EXPECT_EQ(services.CurrentEditor(), &b);
    // Replace all searches nothing for "Szukaj ponownie".
    EXPECT_TRUE(memory.LastSearchText.isEmpty());

    // Without the box only the current document, one occurrence at a time
    // with "&Zastąp ...".
    child<QCheckBox>(&window, "CheckBox1")->setChecked(false);
    child<QLineEdit>(&window, "Edit2")->setText(QStringLiteral("pies"));
    child<QLineEdit>(&window, "Edit3")->setText(QStringLiteral("pies"));
    b.setCaret(1, 1);
    child<QLineEdit>(&window, "Edit3")->setText(QStringLiteral("psa"));
    child<QPushButton>(&window, "SpeedButton5")->click();
    EXPECT_EQ(b.text(), QStringLiteral("kot psa kotek\nkotek"));
    EXPECT_EQ(a.text(), QStringLiteral("kotek pies kotek\nkotek"));
}
