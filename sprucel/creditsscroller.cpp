/*
 * A white panel whose lines move up one pixel on each tick of a timer that the constructor starts
 * with the given interval. The offset wraps at cycleLength, the panel height plus all the lines,
 * so the text enters again from the bottom once the last line has gone.
 */
#include "sprucel/creditsscroller.h"

#include <QPainter>

CreditsScroller::CreditsScroller(const QStringList& lines, int stepMs, QWidget* parent)
    : QWidget(parent)
    , m_lines(lines)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    m_timer.setInterval(stepMs);
    connect(&m_timer, &QTimer::timeout, this, &CreditsScroller::step);
    m_timer.start();
}

int CreditsScroller::cycleLength() const
{
    return height() + fontMetrics().lineSpacing() * int(m_lines.size());
}

void CreditsScroller::step()
{
    // qMax keeps the modulus at least 1 when there are no lines and the height is zero.
    m_offset = (m_offset + 1) % qMax(1, cycleLength());
    update();
}

QSize CreditsScroller::sizeHint() const
{
    int width = 0;
    for (const QString& line : m_lines)
        width = qMax(width, fontMetrics().horizontalAdvance(line));
    return {width + 16, fontMetrics().lineSpacing() * 3};
}

void CreditsScroller::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int spacing = fontMetrics().lineSpacing();
    int y = height() - m_offset;
    for (const QString& line : m_lines) {
        painter.drawText(QRect(0, y, width(), spacing), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += spacing;
    }
}
