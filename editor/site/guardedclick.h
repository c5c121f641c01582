/*
 * Connects a button's clicked or an action's triggered signal to a handler run through runGuarded;
 * the connection ends when the context object is destroyed.
 */
#pragma once

#include "platform/ui/errorbox.h"

#include <QAbstractButton>
#include <QAction>

// A button's or action's handler, run through runGuarded.
template <typename Fn>
void onClick(QAbstractButton* button, QObject* context, Fn fn)
{
    QObject::connect(button, &QAbstractButton::clicked, context, [fn = std::move(fn)] { runGuarded(fn); });
}

template <typename Fn>
void onTriggered(QAction* action, QObject* context, Fn fn)
{
    QObject::connect(action, &QAction::triggered, context, [fn = std::move(fn)] { runGuarded(fn); });
}
