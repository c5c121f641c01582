#include "editor/dialogs/common/dialogkeys.h"

#include "platform/ui/cancelbutton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

DialogKeys::DialogKeys(QDialog* dialog, Enter enter, std::function<void()> onAccept)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_enter(enter)
    , m_onAccept(std::move(onAccept))
{
    // On the application, so the filter sees the key before the focused child.
    qApp->installEventFilter(this);
}

DialogKeys* DialogKeys::install(QDialog* dialog, Enter enter, std::function<void()> onAccept)
{
    return new DialogKeys(dialog, enter, std::move(onAccept));
}

bool DialogKeys::isMultiLine(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            return true;
        // DocumentEditor and its QScintilla view, without linking the editor here.
        if (w->inherits("DocumentEditor") || w->inherits("QsciScintillaBase"))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

void DialogKeys::commitOpenEditor(QWidget* focus)
{
    for (QWidget* w = focus; w && !w->isWindow(); w = w->parentWidget()) {
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (!view)
            continue;
        // A cell editor is a child of the view's viewport that holds the focus.
        QWidget* editor = focus;
        while (editor && editor->parentWidget() != view->viewport())
            editor = editor->parentWidget();
        if (editor && editor != focus->window()) {
            QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, editor));
            QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget*, editor),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        }
        return;
    }
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Popups (an open combo list) and nested dialogs are windows of their own.
    if (widget->window() != m_dialog || !m_dialog->isVisible())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        m_dialog->reject();
        return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        // The user tabbed to "&Anuluj": the button cancels, not OK.
        if (CancelButton::takesReturn(widget))
            return false;
        if (m_enter == Enter::Ignore)
            return false;
        if (m_enter == Enter::AcceptExceptMultiLine && isMultiLine(widget))
            return false;
        commitOpenEditor(widget);
        if (m_onAccept)
            m_onAccept();
        else
            m_dialog->accept();
        return true;
    }
    return false;
}
