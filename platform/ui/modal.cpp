#include "platform/ui/modal.h"

#include <QCoreApplication>
#include <QDialog>
#include <QStringList>

#include <deque>
#include <utility>

namespace Modal {

namespace {
struct State {
    bool scripted = false;
    FailureHandler onFailure;
    std::deque<std::pair<QString, Handler>> handlers;
};
State& state()
{
    static State s;
    return s;
}
} // namespace

int exec(QDialog* dialog)
{
    State& s = state();
    if (!s.scripted)
        return dialog->exec();

    // Shown, so its show handlers run as they would for the user.
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    QCoreApplication::processEvents();
    const QString name = dialog->objectName();
    auto it = s.handlers.begin();
    for (; it != s.handlers.end(); ++it)
        if (it->first == name)
            break;
    if (it == s.handlers.end()) {
        if (s.onFailure)
            s.onFailure(QStringLiteral("Unscripted modal dialog \"%1\" (%2)")
                            .arg(name, dialog->windowTitle()));
        dialog->reject();
    } else {
        Handler h = std::move(it->second);
        s.handlers.erase(it);
        bool finished = false;
        const auto watch = QObject::connect(dialog, &QDialog::finished, dialog, [&finished] { finished = true; });
        h(dialog);
        QObject::disconnect(watch);
        if (dialog->isVisible()) {
            // The code asked it to close and it stays on screen: a user
            // would be left with it. A handler that never closes it only
            // leaves it to be put away here.
            if (finished && s.onFailure)
                s.onFailure(QStringLiteral("Dialog \"%1\" (%2) was closed by its code but is still visible")
                                .arg(name, dialog->windowTitle()));
            dialog->hide();
        }
    }
    QCoreApplication::processEvents();
    return dialog->result();
}

void installScripted(FailureHandler onFailure)
{
    state().scripted = true;
    state().onFailure = std::move(onFailure);
    state().handlers.clear();
}

void uninstallScripted()
{
    state() = State {};
}

bool scripted() { return state().scripted; }

void queue(const QString& objectName, Handler handler)
{
    state().handlers.emplace_back(objectName, std::move(handler));
}

QStringList pending()
{
    QStringList out;
    for (const auto& h : state().handlers)
        out << h.first;
    return out;
}

void clearPending() { state().handlers.clear(); }

} // namespace Modal
