/*
 * Drives a window title from a timer: each tick adds or takes away one letter, and a zero interval
 * stops the timer and shows the full title.
 */
#include "pomrel/animatedtitle.h"

#include <QWidget>

AnimatedTitle::AnimatedTitle(QWidget* window, const QString& title, int intervalMs, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_title(title)
{
    setObjectName(QStringLiteral("JvAnimTitle1"));
    connect(&m_timer, &QTimer::timeout, this, &AnimatedTitle::step);
    setInterval(intervalMs);
}

void AnimatedTitle::setInterval(int intervalMs)
{
    if (intervalMs > 0) {
        m_timer.start(intervalMs);
        return;
    }
    m_timer.stop();
    if (m_window)
        m_window->setWindowTitle(m_title);
}

void AnimatedTitle::step()
{
    // At each end, one tick only turns the direction. For example, "ab" shows 1, 2, 2, 1, 0, 0, 1
    // letters.
    if (m_growing) {
        if (m_length >= m_title.size())
            m_growing = false;
        else
            ++m_length;
    } else {
        if (m_length <= 0)
            m_growing = true;
        else
            --m_length;
    }
    // m_window is a QPointer, so if the window is destroyed it becomes null and later ticks change
    // nothing.
    if (m_window)
        m_window->setWindowTitle(m_title.left(m_length));
}
