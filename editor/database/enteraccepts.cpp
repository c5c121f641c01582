#include "editor/database/enteraccepts.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

EnterAccepts::EnterAccepts(QDialog* dialog, std::function<void()> accept)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_accept(std::move(accept))
{
    qApp->installEventFilter(this);
}

EnterAccepts::~EnterAccepts() { qApp->removeEventFilter(this); }

bool EnterAccepts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != m_dialog && !m_dialog->isAncestorOf(widget)))
        return false;
    // A menu or a pop-up of its own takes its Enter.
    if (widget->window() != m_dialog)
        return false;
    // A cell being edited keeps what was typed into it.
    if (QWidget* focus = m_dialog->focusWidget())
        focus->clearFocus();
    m_accept();
    return true;
}
