/*
 * Builds a frameless, always-on-top splash window of fixed size with a picture painted in code.
 * The window closes on whichever comes first: its single-shot timer running out after it is shown,
 * or a mouse press on the picture. Both paths go through finish. Because delete-on-close is set,
 * closing also frees the window.
 */
#include "editor/splash.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// Paints a diagonal gradient, faint white stripes 18 pixels apart and three lines of text. The
// text sits at fixed offsets sized for the 421 by 212 window.
QPixmap picture(const QSize& size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(24, 52, 110));
    g.setColorAt(1, QColor(70, 130, 190));
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 40), 2));
    // Starting at minus the height lets stripes that begin left of the picture still cross its
    // lower-left part. Each line rises at 45 degrees from the bottom edge.
    for (int i = -size.height(); i < size.width(); i += 18)
        p.drawLine(i, size.height(), i + size.height(), 0);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(46);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(28, 60, size.width() - 40, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kestrune"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(14);
    p.setFont(sub);
    p.setPen(QColor(220, 230, 245));
    p.drawText(QRect(30, 120, size.width() - 40, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("edytor stron WWW i skryptów PHP"));
    p.drawText(QRect(30, size.height() - 34, size.width() - 40, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tervion Software"));
    return pm;
}

} // namespace

Tsplash::Tsplash(int intervalMs, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_interval(intervalMs)
{
    setObjectName(QStringLiteral("splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The size must be fixed before the picture label reads rect() and size() for its geometry and
    // painting.
    setFixedSize(421, 212);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setPixmap(picture(size()));
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(QStringLiteral("Zapraszamy ..."));
    Image1->installEventFilter(this);

    Label1 = new QLabel(QStringLiteral("wydanie: 4.1 PHP"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    Label1->adjustSize();
    // Placed 10 pixels from the right edge, using the width that adjustSize has just computed.
    Label1->move(width() - Label1->width() - 10, 8);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &Tsplash::Timer1Timer);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void Tsplash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Starting here rather than in the constructor makes the interval count from when the window
    // appears.
    Timer1->start(m_interval);
}

bool Tsplash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        Image1Click();
        // Returning true consumes the press, so the label does no further handling of it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Tsplash::Timer1Timer() { finish(); }

void Tsplash::Image1Click() { finish(); }

void Tsplash::finish()
{
    // Stopping the timer means a click ends the wait without a later timeout reaching finish
    // again.
    Timer1->stop();
    close();
}
