// kestrune under a window manager: the find window takes the keys typed
// after Ctrl+F and Ctrl+R, and the Alt keys have one answer each.
#include "editor/text/documenteditor.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "tests/support/kit.h"
#include "tests/support/programwindow.h"
#include "tests/xdisplay/keywalk.h"
#include "tests/xdisplay/xdisplay.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

namespace {

class KestruneOnX : public testing::Test {
protected:
    void SetUp() override
    {
        SUITE_REQUIRE_X_DISPLAY();
        window = Kit::programWindow();
        page = QDir(Kit::tempDir()).filePath(QStringLiteral("strona.html"));
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<P>pierwsza</P>\r\n<P>druga</P>\r\n<P>trzecia</P>\r\n");
        f.close();
        window->services().openDocument(page);
        editor = window->CurrentEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(XDisplay::activate(window.get()));
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()));
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("findfrm"))
                w->close();
        window.reset();
    }

    QString page;
    std::unique_ptr<MainWindow> window;
    DocumentEditor* editor = nullptr;
};

QWidget* findWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("findfrm") && w->isVisible())
            return w;
    return nullptr;
}

// What the user types right after the key goes into the open page's search
// box, not into the document.
TEST_F(KestruneOnX, theFindWindowTakesTheTextCursorWhenItOpens)
{
    const struct {
        const char* key;
        const char* box;
    } cases[] = {{"ctrl+f", "Edit1"}, {"ctrl+r", "Edit2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QString before = editor->text();
        ASSERT_TRUE(XDisplay::key(QString::fromLatin1(c.key)));
        QTRY_VERIFY(findWindow());
        QWidget* find = findWindow();
        ASSERT_TRUE(find);
        ASSERT_TRUE(XDisplay::waitForKeys(find));
        ASSERT_TRUE(XDisplay::type(QStringLiteral("druga")));
        auto* box = find->findChild<QLineEdit*>(QLatin1String(c.box));
        ASSERT_TRUE(box);
        QTRY_COMPARE(box->text(), QStringLiteral("druga"));
        EXPECT_EQ(editor->text(), before);
        // Esc closes it, and it goes.
        QPointer<QWidget> gone = find;
        ASSERT_TRUE(XDisplay::key(QStringLiteral("Escape")));
        QTRY_VERIFY(gone.isNull());
        ASSERT_TRUE(XDisplay::activate(window.get()));
    }
}

// Enter and the buttons' Alt letters work the window from the search box;
// afterwards the editor takes what the user types, there where the search
// left off (the selection found, the caret after one replacement, the caret
// where it was after replacing all). Alt+Z on the find page closes.
TEST_F(KestruneOnX, theFindWindowsKeysPressItsButtonsAndTheEditorTakesTheKeysAfter)
{
    const struct {
        const char* open;
        const char* with; // typed into "Za&stąp:" after Tab
        const char* key;
        const char* line2; // after "X" is typed
        const char* line1;
    } cases[] = {
        {"ctrl+f", nullptr, "Return", "<P>X</P>", "<P>pierwsza</P>"},
        {"ctrl+f", nullptr, "alt+d", "<P>X</P>", "<P>pierwsza</P>"},
        {"ctrl+r", "DRUGA", "alt+z", "<P>DRUGAX</P>", "<P>pierwsza</P>"},
        {"ctrl+r", "DRUGA", "alt+w", "<P>DRUGA</P>", "X<P>pierwsza</P>"},
        {"ctrl+f", nullptr, "alt+z", "<P>druga</P>", "X<P>pierwsza</P>"},
    };
    const QString text = editor->text();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.open) + " " + c.key);
        editor->setText(text);
        editor->setCaret(1, 1);
        ASSERT_TRUE(XDisplay::key(QString::fromLatin1(c.open)));
        QTRY_VERIFY(findWindow());
        QPointer<QWidget> find = findWindow();
        ASSERT_TRUE(XDisplay::waitForKeys(find));
        ASSERT_TRUE(XDisplay::type(QStringLiteral("druga")));
        if (c.with) {
            ASSERT_TRUE(XDisplay::key(QStringLiteral("Tab")));
            ASSERT_TRUE(XDisplay::type(QString::fromLatin1(c.with)));
            QTRY_COMPARE(find->findChild<QLineEdit*>(QStringLiteral("Edit3"))->text(), QString::fromLatin1(c.with));
        }
        ASSERT_TRUE(XDisplay::key(QString::fromLatin1(c.key)));
        const bool closes = QByteArray(c.open) == "ctrl+f" && QByteArray(c.key) == "alt+z";
        if (closes)
            QTRY_VERIFY(find.isNull());
        ASSERT_TRUE(XDisplay::waitForKeys(window.get()));
        QTRY_VERIFY(editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()));
        ASSERT_TRUE(XDisplay::type(QStringLiteral("X")));
        QTRY_VERIFY(editor->text().contains(u'X'));
        EXPECT_EQ(editor->line(1), QString::fromLatin1(c.line1));
        EXPECT_EQ(editor->line(2), QString::fromLatin1(c.line2));
        EXPECT_EQ(editor->line(3), QStringLiteral("<P>trzecia</P>"));
        if (find) {
            const QString box = QString::fromLatin1(c.with ? "Edit2" : "Edit1");
            EXPECT_EQ(find->findChild<QLineEdit*>(box)->text(), QStringLiteral("druga"));
            // Back to it as a user goes: a click into its search box.
            ASSERT_TRUE(XDisplay::click(find->findChild<QLineEdit*>(box)));
            ASSERT_TRUE(XDisplay::waitForKeys(find));
            ASSERT_TRUE(XDisplay::key(QStringLiteral("Escape")));
            QTRY_VERIFY(find.isNull());
            ASSERT_TRUE(XDisplay::activate(window.get()));
        }
    }
}

// A user who found a typo types its correction at once after the button,
// clicked or pressed by its key: every key goes to the editor, there where
// the search left off, none to the find window (where a blank would press
// the button again). Twenty times a button.
struct HandOverCase {
    const char* name;
    const char* open;
    const char* button;
    const char* key; // nullptr: a mouse click on the button
    const char* after; // the text once "ab cd" is typed
};

class FindWindowHandOver : public KestruneOnX, public testing::WithParamInterface<HandOverCase> { };

TEST_P(FindWindowHandOver, theEditorTakesWhatIsTypedAtOnceAfterTheButton)
{
    const HandOverCase& c = GetParam();
    const QString text = editor->text();
    ASSERT_TRUE(XDisplay::key(QString::fromLatin1(c.open)));
    QTRY_VERIFY(findWindow());
    QPointer<QWidget> find = findWindow();
    ASSERT_TRUE(XDisplay::waitForKeys(find));
    for (const char* box : {"Edit1", "Edit2"})
        find->findChild<QLineEdit*>(QLatin1String(box))->setText(QStringLiteral("druga"));
    find->findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("DRUGA"));
    auto* button = find->findChild<QPushButton*>(QLatin1String(c.button));
    ASSERT_TRUE(button);
    for (int round = 1; round <= 20; ++round) {
        SCOPED_TRACE(round);
        editor->setText(text);
        editor->setCaret(1, 1);
        if (c.key) {
            // Back to the find window with a click into its search box.
            const char* box = QByteArray(c.open) == "ctrl+f" ? "Edit1" : "Edit2";
            ASSERT_TRUE(XDisplay::click(find->findChild<QLineEdit*>(QLatin1String(box))));
            ASSERT_TRUE(XDisplay::waitForKeys(find));
            ASSERT_TRUE(XDisplay::keyThenType(QString::fromLatin1(c.key), QStringLiteral("ab cd")));
        } else {
            ASSERT_TRUE(XDisplay::clickThenType(button, QStringLiteral("ab cd")));
        }
        QTRY_COMPARE_WITH_TIMEOUT(editor->text(), QString::fromUtf8(c.after), 20000);
        ASSERT_TRUE(XDisplay::waitForKeys(window.get()));
        QTRY_VERIFY(editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()));
        for (const char* box : {"Edit1", "Edit2"})
            ASSERT_EQ(find->findChild<QLineEdit*>(QLatin1String(box))->text(), QStringLiteral("druga")) << box;
        ASSERT_EQ(find->findChild<QLineEdit*>(QStringLiteral("Edit3"))->text(), QStringLiteral("DRUGA"));
    }
}

const HandOverCase handOverCases[] = {
    {"FindClicked", "ctrl+f", "SpeedButton1", nullptr, "<P>pierwsza</P>\n<P>ab cd</P>\n<P>trzecia</P>"},
    {"FindByEnter", "ctrl+f", "SpeedButton1", "Return", "<P>pierwsza</P>\n<P>ab cd</P>\n<P>trzecia</P>"},
    {"FindByAltD", "ctrl+f", "SpeedButton1", "alt+d", "<P>pierwsza</P>\n<P>ab cd</P>\n<P>trzecia</P>"},
    {"ReplaceClicked", "ctrl+r", "SpeedButton5", nullptr, "<P>pierwsza</P>\n<P>DRUGAab cd</P>\n<P>trzecia</P>"},
    {"ReplaceByAltZ", "ctrl+r", "SpeedButton5", "alt+z", "<P>pierwsza</P>\n<P>DRUGAab cd</P>\n<P>trzecia</P>"},
    {"ReplaceAllClicked", "ctrl+r", "SpeedButton4", nullptr, "ab cd<P>pierwsza</P>\n<P>DRUGA</P>\n<P>trzecia</P>"},
    {"ReplaceAllByAltW", "ctrl+r", "SpeedButton4", "alt+w", "ab cd<P>pierwsza</P>\n<P>DRUGA</P>\n<P>trzecia</P>"},
};

INSTANTIATE_TEST_SUITE_P(Buttons, FindWindowHandOver, testing::ValuesIn(handOverCases),
                         [](const testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

// Alt+G is "&Idź do linii"'s, not "&Generatory"'s, every time.
TEST_F(KestruneOnX, altGGoesToALineEveryTime)
{
    for (int line : {2, 3}) {
        Kit::prompt().expect(QStringLiteral("Przejdź do linii:"), QString::number(line));
        ASSERT_TRUE(XDisplay::key(QStringLiteral("alt+g")));
        QTRY_COMPARE(editor->caret().line, line);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(Kit::prompt().pending().isEmpty());
    }
}

// Three mnemonics share S ("&Szukaj", "&Serwisy" and the left page
// "My&SQL"): Alt+S opens "&Szukaj" every time.
TEST_F(KestruneOnX, altSOpensTheSearchMenuEveryTime)
{
    QMenuBar* bar = window->menuBar();
    QMenu* search = window->findChild<QMenu*>(QStringLiteral("Szukaj1"));
    ASSERT_TRUE(search);
    const int leftPage = window->findChild<QTabWidget*>("pgcntrl_left")->currentIndex();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(XDisplay::key(QStringLiteral("alt+s")));
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(search));
        EXPECT_EQ(window->findChild<QTabWidget*>("pgcntrl_left")->currentIndex(), leftPage);
        for (int n = 0; n < 3 && (QApplication::activePopupWidget() || bar->activeAction()); ++n) {
            ASSERT_TRUE(XDisplay::key(QStringLiteral("Escape")));
            QTest::qWaitFor([&] { return !QApplication::activePopupWidget() && !bar->activeAction(); }, 2000);
        }
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// With their letters taken, "&Generatory" and "&Serwisy" are an arrow away
// from "&Narzędzia": Alt+N, then Left or Right.
TEST_F(KestruneOnX, theMenusWhoseLetterIsTakenAreAnArrowFromTheirNeighbour)
{
    QMenuBar* bar = window->menuBar();
    const struct {
        const char* arrow;
        const char* menu;
    } cases[] = {{"Left", "Generatory1"}, {"Right", "Serwisy1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrow);
        ASSERT_TRUE(XDisplay::key(QStringLiteral("alt+n")));
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(window->findChild<QMenu*>("Narzdzia1")));
        ASSERT_TRUE(XDisplay::key(QString::fromLatin1(c.arrow)));
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(window->findChild<QMenu*>(c.menu)));
        for (int n = 0; n < 3 && (QApplication::activePopupWidget() || bar->activeAction()); ++n) {
            ASSERT_TRUE(XDisplay::key(QStringLiteral("Escape")));
            QTest::qWaitFor([&] { return !QApplication::activePopupWidget() && !bar->activeAction(); }, 2000);
        }
    }
}

TEST_F(KestruneOnX, eachMenuBarMnemonicOpensItsMenuOrRunsTheCommandThatTakesIt)
{
    Kit::prompt().expect(QStringLiteral("Przejdź do linii:"), QStringLiteral("1"));
    KeyWalk::expectMenuBarMnemonicsAnswer(window.get(), window->menuBar());
}

TEST(KestruneKeys, noKeyIsTakenTwice)
{
    auto window = Kit::programWindow();
    window->services().newDocument();
    EXPECT_EQ(KeyWalk::clashes(window.get()), QStringList());
    // The walk sees the table's keys.
    bool seen = false;
    for (const KeyWalk::Owner& o : KeyWalk::owners(window.get()))
        seen = seen || (o.name == QLatin1String("gotoline") && o.key == QKeySequence(QStringLiteral("Alt+G")));
    EXPECT_TRUE(seen);
}

} // namespace
