/*
 * Shows errors in one application-wide box and catches exceptions so the program keeps running.
 * configure sets the caption and an optional wrapper for the text, and show passes the result to
 * the installed Prompt as a critical message over the active window. runGuarded and
 * SuiteApplication::notify both send a caught exception's text, or a fixed text for any other
 * thrown value, to show. SuiteApplication also puts a Polish locale in the environment before
 * QApplication reads it, and loads Qt's Polish translations.
 */
#include "platform/ui/errorbox.h"

#include "platform/core/busy.h"
#include "platform/ui/prompt.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <exception>

namespace ErrorBox {

namespace {
struct Config {
    QString caption = QStringLiteral("Błąd");
    std::function<QString(const QString&)> format;
};
Config& config()
{
    static Config c;
    return c;
}
} // namespace

void configure(const QString& caption, std::function<QString(const QString&)> format)
{
    config().caption = caption;
    config().format = std::move(format);
}

QString caption() { return config().caption; }

void show(const QString& message)
{
    const QString text = config().format ? config().format(message) : message;
    Prompt::instance().message(QApplication::activeWindow(), config().caption, text, QMessageBox::Ok,
                               Prompt::Icon::Critical);
}

} // namespace ErrorBox

void runGuarded(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        ErrorBox::show(QString::fromUtf8(e.what()));
    } catch (...) {
        ErrorBox::show(QStringLiteral("Nieznany błąd"));
    }
}

namespace {
// The programs speak Polish. Where the machine has no locale set, Qt's
// standard dialogs would still show English dates and sizes (the file
// dialogs read the system's locale), so the process takes Polish before
// the application exists.
int& withPolishWhenNoLocaleIsSet(int& argc)
{
    const auto unset = [](const char* name) {
        const QByteArray value = qgetenv(name);
        // Empty, "C", "POSIX" and values such as "C.UTF-8" all count as no locale.
        return value.isEmpty() || value == "C" || value == "POSIX" || value.startsWith("C.");
    };
    // Only when all three are unset; any real setting, such as LANG=de_DE.UTF-8, is left alone.
    // LC_ALL and LC_MESSAGES are cleared so that a "C" value in them cannot override the new LANG.
    if (unset("LC_ALL") && unset("LC_MESSAGES") && unset("LANG")) {
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", "pl_PL.UTF-8");
    }
    return argc;
}

// The widget a press on a top-level window goes to, as Qt will pick it.
QObject* widgetUnderPointer(QObject* window, const QPointF& localPos)
{
    const auto* handle = qobject_cast<QWindow*>(window);
    if (!handle)
        return nullptr;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops) {
        if (top->windowHandle() != handle)
            continue;
        QWidget* child = top->childAt(localPos.toPoint());
        // A point over no child goes to the top-level window itself.
        return child ? child : top;
    }
    return nullptr;
}
} // namespace

SuiteApplication::SuiteApplication(int& argc, char** argv)
    : QApplication(withPolishWhenNoLocaleIsSet(argc), argv)
{
    Busy::setPointerTarget(&widgetUnderPointer);
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

bool SuiteApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ErrorBox::show(QString::fromUtf8(e.what()));
    } catch (...) {
        ErrorBox::show(QStringLiteral("Nieznany błąd"));
    }
    // Reached only after an exception; the event then counts as not handled.
    return false;
}
