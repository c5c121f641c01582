#pragma once

#include <QApplication>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

// The application-wide error box. Handlers run through runGuarded, which
// catches what they throw and shows it; the program goes on.
namespace ErrorBox {

// Caption and how the message is wrapped; each program sets its own.
void configure(const QString& caption, std::function<QString(const QString&)> format = {});
QString caption();
void show(const QString& message);

} // namespace ErrorBox

void runGuarded(const std::function<void()>& fn);

// Connects a signal to a handler through runGuarded.
template <typename Sender, typename Signal, typename Fn>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, QObject* context, Fn fn)
{
    return QObject::connect(sender, signal, context, [fn = std::move(fn)](auto&&... args) {
        runGuarded([&] { fn(std::forward<decltype(args)>(args)...); });
    });
}

// The programs' own application: loads the Polish texts of the standard
// buttons and, as a last backstop only, shows what escaped a handler.
class SuiteApplication : public QApplication {
    Q_OBJECT
public:
    SuiteApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
