#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QAction;

// Enabling rules of actions, evaluated again whenever the state may have
// changed (coalesced into one pass per event-loop turn), and on demand.
class Actions : public QObject {
    Q_OBJECT
public:
    explicit Actions(QObject* parent = nullptr);

    void add(QAction* action, std::function<bool()> enabled);
    // Asks for one pass at the next turn of the event loop.
    void scheduleUpdate();
    void updateAll();
    int count() const { return int(m_rules.size()); }

private:
    struct Rule {
        QPointer<QAction> action;
        std::function<bool()> enabled;
    };
    std::vector<Rule> m_rules;
    bool m_scheduled = false;
};
