#include "editor/window/commandtable.h"
#include "tests/typing/typingwindow.h"

#include <Qsci/qsciscintillabase.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <climits>
#include <cstring>

namespace {

// Keys typed at the end of a line, with the aid's option on and off.
struct KeyCase {
    bool ProgramSettings::*option;
    const char* before; // the text, the caret after it
    const char* keys;
    const char* withAid; // text with "|" at the caret
};

const KeyCase kKeyCases[] = {
    {&ProgramSettings::CloseTags, "<TABLE border=1", ">", "<TABLE border=1>|</TABLE>"},
    {&ProgramSettings::CloseTags, "<td", ">", "<td>|</td>"},
    {&ProgramSettings::CloseTags, "<IMG src=a", ">", "<IMG src=a>|"},
    {&ProgramSettings::CloseTags, "<br", ">", "<br>|"},
    {&ProgramSettings::CloseTags, "<hr", ">", "<hr>|"},
    {&ProgramSettings::CloseTags, "<!--", ">", "<!-->|"},
    {&ProgramSettings::CloseTags, "<p>x</p", ">", "<p>x</p>|"},
    {&ProgramSettings::CloseTags, "<b>x", ">", "<b>x>|"},
    {&ProgramSettings::CloseTags, "<", ">", "<>|"},
    {&ProgramSettings::CloseQuotes, "a=", "\"", "a=\"|\""},
    {&ProgramSettings::CloseQuotes, "a=", "\"\"", "a=\"\"|\"\""}, // a partner each time
    {&ProgramSettings::CloseQuotes, "a=", "'", "a='|'"},
    {&ProgramSettings::CloseQuotes, "f", "(", "f(|)"},
    {&ProgramSettings::CloseQuotes, "if", "{", "if{|}"},
    {&ProgramSettings::CloseQuotes, "a", "[", "a[|"},
};

TEST(TypingAids, EachClosingRuleWithItsOptionOnAndOff)
{
    TypingWindow w;
    for (const KeyCase& c : kKeyCases) {
        for (bool on : {true, false}) {
            w.settings().CloseTags = false;
            w.settings().CloseQuotes = false;
            w.settings().*c.option = on;
            const QString before = QString::fromUtf8(c.before);
            w.editor()->loadText(before);
            w.editor()->setCaret(1, int(before.size()) + 1);
            w.type(QString::fromUtf8(c.keys));
            const QString expected = on ? QString::fromUtf8(c.withAid) : before + QString::fromUtf8(c.keys) + "|";
            EXPECT_EQ(w.textWithCaret(), expected) << c.before << " + " << c.keys << (on ? " on" : " off");
        }
    }
}

TEST(TypingAids, CompletionInsertsTheAttributeWithTheCaretInsideItsQuotes)
{
    TypingWindow w;
    w.settings().AttributeProposals = true;
    w.settings().CloseTags = false;
    w.settings().CloseQuotes = false;
    w.editor()->loadText("<td");
    w.editor()->setCaret(1, 4);

    // Nothing attached yet: Ctrl+Space opens nothing.
    Kit::key(w.editor()->focusProxy(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(w.editor()->completionVisible());

    w.type(" ");
    Kit::key(w.editor()->focusProxy(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(w.editor()->completionVisible());
    QTest::keyClick(w.editor()->focusProxy(), Qt::Key_Down);
    Kit::key(w.editor()->focusProxy(), Qt::Key_Return);
    // The first attribute of td.tdfa.
    EXPECT_EQ(w.textWithCaret(), "<td COLSPAN=\"|\"");

    // The help row opens the tag's page.
    w.editor()->loadText("<td");
    w.editor()->setCaret(1, 4);
    w.type(" ");
    Kit::key(w.editor()->focusProxy(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(w.editor()->completionVisible());
    Kit::key(w.editor()->focusProxy(), Qt::Key_Return);
    EXPECT_EQ(w.helpPages, QStringList({"html\\e\\td.htm"}));
    EXPECT_EQ(w.editor()->text(), "<td ");

    // An unknown tag keeps the last lists; a typed key detaches the pop-up.
    w.editor()->loadText("<nieznany");
    w.editor()->setCaret(1, 10);
    w.type(" ");
    Kit::key(w.editor()->focusProxy(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(w.editor()->completionVisible());
    w.editor()->hideCompletion();
    w.type("x");
    Kit::key(w.editor()->focusProxy(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(w.editor()->completionVisible());
}

TEST(TypingAids, ThePhpHintFollowsParenthesesAndClicks)
{
    TypingWindow w;
    w.settings().CloseQuotes = false;
    auto* hint = w.window->findChild<QFrame*>("php_hint");
    ASSERT_TRUE(hint);
    auto* caption = hint->findChild<QLabel*>("php_hint_caption");
    EXPECT_FALSE(hint->isVisible());

    w.type("$n = strlen(");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(caption->text(), "int strlen(string str)");
    EXPECT_EQ(w.editor()->toolTip(), "int strlen(string str)");
    w.type("nieznana(");
    EXPECT_TRUE(hint->isVisible()) << "an unknown word leaves the hint";
    EXPECT_EQ(caption->text(), "int strlen(string str)");
    w.type(")");
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(w.editor()->toolTip(), "");

    // A click on a function shows it, "Otwórz manual" opens its page, a
    // click on an unknown word hides the hint.
    w.editor()->loadText("x = mysql_fetch_array($r); y = nic;");
    w.editor()->setCaret(1, 8);
    emit w.editor()->clicked();
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(caption->text().contains("mysql_fetch_array("));
    Kit::click(hint->findChild<QLabel*>("Label3"));
    EXPECT_EQ(w.helpPages, QStringList({"php\\function.mysql-fetch-array.html"}));
    w.editor()->setCaret(1, 33);
    emit w.editor()->clicked();
    EXPECT_FALSE(hint->isVisible());

    // "Manual &PHP" (F2) on the word at the caret; nothing on no word.
    w.editor()->setCaret(1, 6);
    Kit::key(w.editor()->focusProxy(), Qt::Key_F2);
    EXPECT_EQ(w.helpPages.value(1), "php\\function.mysql-fetch-array.html");
    w.editor()->loadText("   ");
    w.window->commands().run("ManualPHP1Click");
    EXPECT_EQ(w.helpPages.size(), 2);
    EXPECT_EQ(w.window->findChild<QMenu*>("menu_doc")->defaultAction(), w.window->commands().action("ManualPHP1"));
}

} // namespace

TEST(TypingAids, AnAidedKeyAndWhatItsAidPutsInAreOneChange)
{
    // The highlighter and the other watchers hear of the aid's insertion
    // and the typed character together, not of two edits.
    TypingWindow w;
    w.settings().CloseTags = true;
    w.settings().CloseQuotes = true;
    const struct {
        const char* before;
        const char* key;
        const char* after; // "|" at the caret
        const char* undone; // after one undo
    } cases[] = {
        {"<td", ">", "<td>|</td>", "<td|</td>"},
        {"a=", "\"", "a=\"|\"", "a=|\""},
        {"f", "(", "f(|)", "f|)"},
    };
    for (const auto& c : cases) {
        const QString before = QString::fromUtf8(c.before);
        w.editor()->loadText(before);
        w.editor()->setCaret(1, int(before.size()) + 1);
        QSignalSpy changed(w.editor(), &DocumentEditor::textChanged);
        w.type(QString::fromUtf8(c.key));
        EXPECT_EQ(w.textWithCaret(), QString::fromUtf8(c.after)) << c.before;
        EXPECT_EQ(changed.count(), 1) << c.before << c.key << ": told as more than one change";
        w.editor()->undo();
        EXPECT_EQ(w.textWithCaret(), QString::fromUtf8(c.undone)) << c.before;
        w.editor()->undo();
        EXPECT_EQ(w.textWithCaret(), before + u'|') << c.before;
    }
}

namespace {

// What a widget was asked to paint, as one region, and in how many passes.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* view)
        : m_view(view)
    {
        view->installEventFilter(this);
    }
    QRegion painted;
    int passes = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_view && e->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(e)->region();
            ++passes;
        }
        return false;
    }

private:
    QWidget* m_view;
};

// Runs the event loop until a sentinel posted at the lowest priority comes
// back with nothing else run before it: the layout, the resizes and the
// paints a key queued have all happened.
class Settle : public QObject {
public:
    Settle() { QCoreApplication::instance()->installEventFilter(this); }
    ~Settle() override { QCoreApplication::instance()->removeEventFilter(this); }
    void run()
    {
        for (;;) {
            m_others = 0;
            m_back = false;
            QCoreApplication::postEvent(this, new QEvent(type()), INT_MIN);
            while (!m_back)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (m_others == 0)
                return;
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != type())
            ++m_others;
        return false;
    }
    bool event(QEvent* e) override
    {
        if (e->type() != type())
            return QObject::event(e);
        m_back = true;
        return true;
    }

private:
    static QEvent::Type type()
    {
        static const auto t = QEvent::Type(QEvent::registerEventType());
        return t;
    }
    int m_others = 0;
    bool m_back = false;
};

// The view as the window shows it (its backing store), not drawn anew.
QImage shown(QWidget* view)
{
    QWidget* window = view->window();
    const QPoint at = view->mapTo(window, QPoint());
    return window->screen()->grabWindow(window->winId(), at.x(), at.y(), view->width(), view->height()).toImage();
}

} // namespace

TEST(TypingAids, ThePhpHintRepaintsOnlyTheLinesItUncoversAndTheTypedOne)
{
    TypingWindow w;
    w.settings().CloseQuotes = false;
    QString page = QStringLiteral("<?php\n");
    for (int i = 1; i <= 300; ++i)
        page += QStringLiteral("$a%1 = 'wiersz %1';\n").arg(i);
    page += QStringLiteral("?>");
    auto* hint = w.window->findChild<QFrame*>("php_hint");
    auto* sci = qobject_cast<QsciScintillaBase*>(w.editor()->focusProxy());
    ASSERT_TRUE(sci);
    sci->SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0); // no blinking between two looks
    QWidget* view = sci->viewport();
    const int lineHeight = int(sci->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
    Settle settle;

    // The caret in the middle of the view, then on the last line with the
    // view at the end of the text: there the uncovered lines scroll it.
    for (const int line : {20, 302}) {
        w.editor()->loadText(page);
        w.editor()->setCaret(line, 1);
        w.editor()->ensureCaretVisible();
        settle.run();
        for (const char* keys : {"strlen", "(", "$s", ")"}) {
            const QSize before = view->size();
            const long firstLine = sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
            PaintRecorder paints(view);
            PaintRecorder scrollBar(sci->verticalScrollBar());
            w.type(QString::fromLatin1(keys));
            settle.run();
            EXPECT_EQ(hint->isVisible(), keys[0] == '(' || keys[0] == '$') << keys;
            const bool scrolled = sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE) != firstLine;
            const QRect uncovered(0, before.height(), view->width(), view->height() - before.height());
            const QRegion rest = paints.painted - uncovered;
            if (!scrolled) {
                EXPECT_LE(rest.boundingRect().height(), lineHeight)
                    << "line " << line << ", " << keys << ": painted " << rest.boundingRect().height()
                    << " pixels high besides the uncovered strip, in a view " << view->height() << " high";
            }
            // The tabs around the editor relayout one after another; each
            // used to repaint all it holds once more.
            if (std::strlen(keys) == 1) {
                EXPECT_LE(scrollBar.passes, 1) << "line " << line << ", " << keys << ": scroll bar painted again";
            }
            // What the window shows is what a full repaint draws.
            const QImage incremental = shown(view);
            view->repaint();
            EXPECT_TRUE(incremental == shown(view)) << "line " << line << ", " << keys << ": stale pixels";
        }
    }
}
