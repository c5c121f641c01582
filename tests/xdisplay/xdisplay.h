#pragma once

// The X tier: tests that run on the xcb platform on the virtual display that
// scripts/test starts with a window manager, for what only a real display
// shows (which window is active, which field has the focus, menu mnemonics
// and Alt keys). Keys go in as a user's do: xdotool presses them on the X
// server, which hands them to the window the window manager focused.
#include "tests/support/kit.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace XDisplay {

// The xcb platform on the suite's display, and xdotool to press keys.
bool available();

// xdotool's key names: "ctrl+f", "alt+g", "Escape".
bool key(const QString& keys);
bool type(const QString& text);
// In one go, as a quick user does: no pause between the two.
bool keyThenType(const QString& keys, const QString& text);
// A left click at the widget's middle (then the text typed).
bool click(QWidget* widget);
bool clickThenType(QWidget* widget, const QString& text);

// Waits until the window manager has made the window the active one, which
// the X server hands the keys to. (QTest::qWaitForWindowActive is no help
// with a tool window: Qt counts one active while its parent is.)
bool waitForKeys(QWidget* window);
// Shows a top-level window, asks for it to be activated, and waits for it.
bool activate(QWidget* window);

} // namespace XDisplay

#define SUITE_REQUIRE_X_DISPLAY() \
    SUITE_REQUIRE_PEER(XDisplay::available(), "the X display (SUITE_TEST_X_DISPLAY) with xdotool")
