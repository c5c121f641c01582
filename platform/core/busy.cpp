#include "platform/core/busy.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <QtGui/private/qwindow_p.h>

namespace {
Busy*& current()
{
    static Busy* b = nullptr;
    return b;
}

Busy::PointerTarget& pointerTarget()
{
    static Busy::PointerTarget resolve = nullptr;
    return resolve;
}

bool isPointerPressOrRelease(QEvent::Type t)
{
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick;
}

// A close the program makes (QWidget::close, QDialog::done) goes through
// QWindow::close, which marks the window while its close event is sent; a
// close from the window manager arrives without that mark. Qt itself tells
// the two apart this way for windows blocked by a modal one.
bool programIsClosingAWindow()
{
    const QWindowList windows = QGuiApplication::allWindows();
    for (QWindow* w : windows)
        if (QWindowPrivate::get(w)->inClose)
            return true;
    return false;
}

bool isUserInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Close:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}
} // namespace

Busy::Busy(QList<QObject*> cancelControls, QList<int> cancelKeys)
    : m_keys(std::move(cancelKeys))
    , m_outer(current())
{
    for (QObject* c : cancelControls)
        addCancelControl(c);
    current() = this;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

Busy::~Busy()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    current() = m_outer;
}

void Busy::addCancelControl(QObject* control)
{
    if (control)
        m_controls << QPointer<QObject>(control);
}

void Busy::pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool Busy::active() { return current() != nullptr; }

void Busy::setPointerTarget(PointerTarget resolve) { pointerTarget() = resolve; }

bool Busy::isCancelTarget(QObject* watched) const
{
    for (QObject* o = watched; o; o = o->parent())
        for (const auto& c : m_controls)
            if (c && c == o)
                return true;
    return false;
}

bool Busy::isCancelPointerEvent(QObject* watched, QEvent* event)
{
    if (!watched->isWindowType() || !isPointerPressOrRelease(event->type()))
        return false;
    if (event->type() == QEvent::MouseButtonRelease && m_cancelPressed) {
        m_cancelPressed = false;
        return true;
    }
    const PointerTarget resolve = pointerTarget();
    if (!resolve)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool onCancel = isCancelTarget(resolve(watched, mouse->position()));
    if (onCancel && event->type() != QEvent::MouseButtonRelease)
        m_cancelPressed = true;
    return onCancel;
}

bool Busy::eventFilter(QObject* watched, QEvent* event)
{
    // Only the innermost Busy decides; outer ones let its verdict stand.
    if (current() != this || !isUserInput(event->type()))
        return false;
    if (isCancelTarget(watched))
        return false;
    // A command key reaches its action or shortcut object, which is no
    // widget: it runs nothing while work runs, unless it is a cancel control.
    if (event->type() == QEvent::Shortcut)
        return true;
    if (!watched->isWidgetType() && !watched->isWindowType())
        return false;
    if (isCancelPointerEvent(watched, event))
        return false;
    if (event->type() == QEvent::Close && (!event->spontaneous() || programIsClosingAWindow()))
        return false;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (m_keys.contains(key)) {
            if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
                m_cancelKey = true;
                emit cancelKey();
            }
            return true;
        }
    }
    if (event->type() == QEvent::MouseMove)
        return false; // hover paint only; harmless
    return true;
}
