#pragma once

#include <QAbstractButton>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

// Return on a push or tool button that has the focus presses that button,
// whatever Enter does elsewhere in the dialog: a user who tabbed to "Anuluj"
// means it. Boxes to tick keep Enter's meaning. True when a button took it.
inline bool pressFocusedButton(QWidget* focus)
{
    QAbstractButton* button = qobject_cast<QPushButton*>(focus);
    if (!button)
        button = qobject_cast<QToolButton*>(focus);
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}
