/*
 * Collects each key sequence that a window's actions, QShortcuts and buttons take, together with
 * the widget scope where Qt would deliver it, and reports keys that two different objects take in
 * overlapping scopes. owners() walks the window's children and keeps a menu item only when its
 * menu chain reaches a widget of this window. clashes() builds on owners() by pairing each entry
 * with the later ones. expectMenuBarMnemonicsAnswer() also calls owners(), then presses Alt plus
 * each menu-bar letter through XDisplay::key. It needs the X display and the window already
 * active.
 */
#include "tests/xdisplay/keywalk.h"

#include "tests/xdisplay/xdisplay.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QWidget>

#include <functional>

namespace KeyWalk {

namespace {

// The label falls back from objectName to the action's or button's text, then to the class name,
// so an unnamed action "Kopiuj" reports as "Kopiuj".
QString nameOf(QObject* o)
{
    QString name = o->objectName();
    if (auto* a = qobject_cast<QAction*>(o); a && name.isEmpty())
        name = a->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o); b && name.isEmpty())
        name = b->text();
    return name.isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : name;
}

// A menu whose items' keys work: it hangs, directly or through other menus,
// on a widget of the window that is not a context menu.
bool menuIsLive(QMenu* menu, QWidget* window, int depth = 0)
{
    // Chains deeper than 16 menus count as not live, which also stops menus that hang on each
    // other from recursing without end.
    if (depth > 16)
        return false;
    // These are the widgets the menu's own action sits on: parent menus, the menu bar or toolbars.
    // A popup only ever opened by hand sits on none, so it falls through to false.
    for (QObject* o : menu->menuAction()->associatedObjects()) {
        if (auto* parent = qobject_cast<QMenu*>(o)) {
            if (menuIsLive(parent, window, depth + 1))
                return true;
        } else if (auto* w = qobject_cast<QWidget*>(o); w && w->window() == window) {
            // Any non-menu widget of the same window, such as its menu bar, makes the whole chain
            // live.
            return true;
        }
    }
    return false;
}

// Adds one entry per non-empty key. Only the two widget contexts set a scope; window and
// application contexts keep it null, which means the whole window.
void add(QList<Owner>& out, QObject* object, const QList<QKeySequence>& keys, Qt::ShortcutContext context,
         QWidget* widget)
{
    for (const QKeySequence& key : keys) {
        if (key.isEmpty())
            continue;
        Owner o {object, nameOf(object), key};
        if (context == Qt::WidgetShortcut || context == Qt::WidgetWithChildrenShortcut) {
            o.scope = widget;
            o.withChildren = context == Qt::WidgetWithChildrenShortcut;
        }
        out << o;
    }
}

// A null scope is window-wide and meets every scope. Two different scopes meet only when one
// reaches its children and is an ancestor of the other, so sibling widgets "left" and "right"
// never meet.
bool overlap(const Owner& a, const Owner& b)
{
    if (!a.scope || !b.scope || a.scope == b.scope)
        return true;
    return (a.withChildren && a.scope->isAncestorOf(b.scope)) || (b.withChildren && b.scope->isAncestorOf(a.scope));
}

} // namespace

QList<Owner> owners(QWidget* window)
{
    QList<Owner> out;
    // findChildren searches recursively, so actions owned anywhere under the window are seen.
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->shortcuts().isEmpty())
            continue;
        // Once per action, in the first place where it is live.
        for (QObject* o : a->associatedObjects()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w)
                continue;
            // An item on a menu counts only if that menu is live and the action is not bound to a
            // widget context, since such a context would confine it to the popup itself. Any other
            // widget counts when it lies in this window.
            const bool live = qobject_cast<QMenu*>(w) ? menuIsLive(static_cast<QMenu*>(w), window) && a->shortcutContext() != Qt::WidgetShortcut && a->shortcutContext() != Qt::WidgetWithChildrenShortcut
                                                      : w->window() == window;
            if (live) {
                // The associated widget becomes the scope, so a widget-context action on some
                // widget is confined to that widget.
                add(out, a, a->shortcuts(), a->shortcutContext(), w);
                // Stops after the first live place; this keeps one entry per key for the action
                // even when it sits on several widgets.
                break;
            }
        }
    }
    // A QShortcut is scoped by its parent widget, and only a parent inside this window counts.
    for (QShortcut* s : window->findChildren<QShortcut*>())
        if (auto* w = qobject_cast<QWidget*>(s->parent()); w && w->window() == window)
            add(out, s, s->keys(), s->context(), w);
    // A button whose shortcut equals its caption's mnemonic is skipped: "Zapi&sz" gives Alt+S as
    // both, so it is not a command key. Other button keys count window-wide.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window && b->shortcut() != QKeySequence::mnemonic(b->text()))
            add(out, b, {b->shortcut()}, Qt::WindowShortcut, b);
    return out;
}

QStringList clashes(QWidget* window)
{
    const QList<Owner> all = owners(window);
    QStringList out;
    // Holds indexes already named in an earlier line so they start no line of their own. Later
    // entries are not checked against it, so with left, right and delete all on Ctrl+D, delete
    // joins both "left, delete" and "right, delete".
    QList<int> reported;
    for (int i = 0; i < all.size(); ++i) {
        if (reported.contains(i))
            continue;
        QStringList names {all[i].name};
        for (int j = i + 1; j < all.size(); ++j)
            if (all[j].key == all[i].key && all[j].object != all[i].object && overlap(all[i], all[j])) {
                names << all[j].name;
                reported << j;
            }
        // A line is produced only when at least one other owner shares the key.
        if (names.size() > 1)
            out << all[i].key.toString() + QStringLiteral(": ") + names.join(QStringLiteral(", "));
    }
    return out;
}

void expectMenuBarMnemonicsAnswer(QWidget* window, QMenuBar* bar)
{
    // Two menus with the same mnemonic would otherwise have their letter pressed twice.
    QList<QKeySequence> done;
    for (QAction* menu : bar->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(menu->text());
        if (key.isEmpty() || done.contains(key))
            continue;
        done << key;
        SCOPED_TRACE(key.toString().toStdString());
        QAction* command = nullptr;
        // The last enabled action that takes the key window-wide is kept. When one exists, the
        // press must run it rather than open a menu.
        for (const Owner& o : owners(window))
            if (auto* a = qobject_cast<QAction*>(o.object); a && o.key == key && !o.scope && a->isEnabled())
                command = a;
        QAction* expected = nullptr;
        // The first enabled, visible menu with that mnemonic is the one expected to open.
        for (QAction* m : bar->actions())
            if (!expected && m->isEnabled() && m->isVisible() && QKeySequence::mnemonic(m->text()) == key)
                expected = m;
        // Drops the Alt modifier and lowercases the rest for xdotool: "&Plik" gives Alt+P, then
        // "p", then "alt+p".
        const QString letter = QKeySequence(key[0].key()).toString().toLower();
        if (command) {
            QSignalSpy triggered(command, &QAction::triggered);
            ASSERT_TRUE(XDisplay::key(QStringLiteral("alt+") + letter));
            QTRY_COMPARE(triggered.count(), 1);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened over " << command->objectName().toStdString();
        } else if (expected) {
            ASSERT_TRUE(XDisplay::key(QStringLiteral("alt+") + letter));
            QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(expected->menu()));
        }
        // Back to the window: Esc closes the menu, another leaves the bar.
        for (int i = 0; i < 3 && (QApplication::activePopupWidget() || bar->activeAction()); ++i) {
            ASSERT_TRUE(XDisplay::key(QStringLiteral("Escape")));
            // The wait's result is ignored; the checks below judge the outcome.
            QTest::qWaitFor([&] { return !QApplication::activePopupWidget() && !bar->activeAction(); }, 2000);
        }
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // The window must have the keys again before the next letter is pressed.
        QTRY_VERIFY(QApplication::activeWindow() == window);
    }
}

} // namespace KeyWalk
