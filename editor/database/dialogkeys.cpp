/*
 * Catches Enter and Esc for one dialog through an application-wide event filter that is installed
 * on construction and removed on destruction. Because the object is parented to the dialog, it is
 * deleted along with it.
 */
#include "editor/database/dialogkeys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

DialogKeys::DialogKeys(QDialog* dialog, std::function<void()> accept)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_accept(std::move(accept))
{
    qApp->installEventFilter(this);
}

DialogKeys::~DialogKeys() { qApp->removeEventFilter(this); }

bool DialogKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Return and keypad Enter both count as Enter.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter && key->key() != Qt::Key_Escape)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != m_dialog && !m_dialog->isAncestorOf(widget)))
        return false;
    // A menu or a pop-up of its own takes its Enter.
    if (widget->window() != m_dialog)
        return false;
    // Esc rejects at once. Returning true here and below keeps the key from reaching the focused
    // widget.
    if (!enter) {
        m_dialog->reject();
        return true;
    }
    // A cell being edited keeps what was typed into it.
    if (QWidget* focus = m_dialog->focusWidget())
        focus->clearFocus();
    m_accept();
    return true;
}
