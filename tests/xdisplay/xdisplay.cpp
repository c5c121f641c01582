/*
 * Drives the X server through the xdotool command to press keys, type text and click widgets, as a
 * user would. Each helper builds an argument list and runs it through one shared runner, which
 * records a test failure when the tool fails. activate() shows a window and waits until both Qt
 * and the window manager have given it the keys. Callers check available() first.
 */
#include "tests/xdisplay/xdisplay.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

namespace XDisplay {

namespace {

// Runs xdotool and blocks until it ends, up to 30 seconds. A timeout, a crash or a non-zero exit
// adds a test failure with the tool's stderr and returns false.
bool xdotool(const QStringList& arguments)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "xdotool " << arguments.join(u' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

} // namespace

bool available()
{
    // True only on the xcb platform with xdotool on the PATH.
    return QGuiApplication::platformName() == QLatin1String("xcb")
        && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// --clearmodifiers lifts any modifiers held at that moment, so they do not combine with the keys
// pressed.
bool key(const QString& keys) { return xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}); }

bool type(const QString& text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
                    QStringLiteral("20"), text});
}

bool keyThenType(const QString& keys, const QString& text)
{
    // Both commands go to one xdotool process, which leaves no gap between the key press and the
    // typing.
    return xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys, QStringLiteral("type"),
                    QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

namespace {
// No --sync: it waits for the pointer to move, forever when it stands there
// already; the server takes the click after the move anyway.
QStringList clickAt(QWidget* widget)
{
    // The widget's centre, mapped to global screen coordinates for the pointer move.
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
            QStringLiteral("1")};
}
} // namespace

bool click(QWidget* widget) { return xdotool(clickAt(widget)); }

bool clickThenType(QWidget* widget, const QString& text)
{
    return xdotool(clickAt(widget)
                   + QStringList {QStringLiteral("type"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
                                  QStringLiteral("20"), text});
}

bool waitForKeys(QWidget* window)
{
    return QTest::qWaitFor(
        [window] {
            // Waits up to 20 seconds until Qt's active window is this one and its native window
            // holds the focus.
            return QApplication::activeWindow() == window && QGuiApplication::focusWindow() == window->windowHandle();
        },
        20000);
}

bool activate(QWidget* window)
{
    // Shows the window before raising and activating it, which both act on a shown window.
    window->show();
    window->raise();
    window->activateWindow();
    return waitForKeys(window);
}

} // namespace XDisplay
