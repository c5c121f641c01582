#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include <functional>

// A dialog that handles Enter and Esc before its controls, wherever the
// focus is: the filter sits on the dialog and every widget in it.
class KeyPreview : public QObject {
public:
    KeyPreview(QWidget* dialog, std::function<void()> onEnter, std::function<void()> onEscape)
        : QObject(dialog)
        , m_enter(std::move(onEnter))
        , m_escape(std::move(onEscape))
    {
        dialog->installEventFilter(this);
        for (QWidget* w : dialog->findChildren<QWidget*>())
            w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool escape = key->key() == Qt::Key_Escape;
        if (!enter && !escape)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // ours, not a shortcut's
            return true;
        }
        (enter ? m_enter : m_escape)();
        return true;
    }

private:
    std::function<void()> m_enter;
    std::function<void()> m_escape;
};
