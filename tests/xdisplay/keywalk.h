#pragma once

// Walks a program window's commands for the keys they take: actions on
// menus, toolbars, the window and its widgets, QShortcuts and buttons' own
// shortcuts (a button's mnemonic is its caption's, not a command key).
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QMenuBar;
class QObject;
class QWidget;

namespace KeyWalk {

struct Owner {
    QObject* object;
    QString name;
    QKeySequence key;
    // Where the key is live: the whole window (nullptr), a widget, or a
    // widget and its children.
    QWidget* scope = nullptr;
    bool withChildren = false;
};

// Every key the window's commands take where Qt would deliver it: an action
// on a menu counts when its menu hangs on the window's menu bar (a context
// menu's items show their keys but take none).
QList<Owner> owners(QWidget* window);

// "Ctrl+H: poziom11, zastap" for each key that two commands take in places
// live at once.
QStringList clashes(QWidget* window);

// Presses Alt and each mnemonic letter of the menu bar through the X server
// and expects the command that takes the key to run (its triggered signal),
// or else the bar's first enabled menu with that mnemonic to open; closes
// what opened. Needs the X display and the window active.
void expectMenuBarMnemonicsAnswer(QWidget* window, QMenuBar* bar);

} // namespace KeyWalk
