#include "tests/xdisplay/xdisplay.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

namespace XDisplay {

namespace {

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
    return QGuiApplication::platformName() == QLatin1String("xcb")
        && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

bool key(const QString& keys) { return xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}); }

bool type(const QString& text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
                    QStringLiteral("20"), text});
}

bool waitForKeys(QWidget* window)
{
    return QTest::qWaitFor(
        [window] {
            return QApplication::activeWindow() == window && QGuiApplication::focusWindow() == window->windowHandle();
        },
        20000);
}

bool activate(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
    return waitForKeys(window);
}

} // namespace XDisplay
