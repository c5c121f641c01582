/*
 * Keeps each action with its enabling rule and applies the rule once on add and again on every
 * pass; scheduleUpdate folds repeated requests into one queued updateAll.
 */
#include "platform/ui/actions.h"

#include <QAction>
#include <QTimer>

Actions::Actions(QObject* parent)
    : QObject(parent)
{
}

void Actions::add(QAction* action, std::function<bool()> enabled)
{
    m_rules.push_back({action, std::move(enabled)});
    action->setEnabled(m_rules.back().enabled());
}

void Actions::scheduleUpdate()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] { updateAll(); });
}

void Actions::updateAll()
{
    m_scheduled = false;
    for (const Rule& r : m_rules)
        if (r.action)
            r.action->setEnabled(r.enabled());
}
