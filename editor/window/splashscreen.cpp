/*
 * Shows a fixed-size frameless window with a picture painted in code, an edition label and a
 * one-shot timer. Showing starts the timer, and either its timeout or a mouse press on the picture
 * leads to finish(), which stops the timer and closes the window. Because the window deletes
 * itself on close, a caller holding its pointer must not use it once it has closed.
 */
#include "editor/window/splashscreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

QPixmap paintedPicture(const QSize& size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(24, 52, 110));
    g.setColorAt(1, QColor(70, 130, 190));
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 40), 2));
    // Starting at minus the height lets the 45-degree stripes, 18 px apart, also cover the
    // lower-left corner; each runs from the bottom edge up to the top.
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

SplashScreen::SplashScreen(int intervalMs, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_interval(intervalMs)
{
    setObjectName(QStringLiteral("splash"));
    // close() in finish() therefore also destroys the window and its child widgets.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(421, 212);

    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(rect());
    picture->setPixmap(paintedPicture(size()));
    picture->setCursor(Qt::PointingHandCursor);
    picture->setToolTip(QStringLiteral("Zapraszamy ..."));
    picture->installEventFilter(this);

    editionLabel = new QLabel(QStringLiteral("wydanie: 4.1 PHP"), this);
    editionLabel->setObjectName(QStringLiteral("Label1"));
    editionLabel->setStyleSheet(QStringLiteral("color: white;"));
    editionLabel->adjustSize();
    // adjustSize() first gives the label its text width, so it can sit 10 px from the right edge.
    editionLabel->move(width() - editionLabel->width() - 10, 8);

    closeTimer = new QTimer(this);
    closeTimer->setObjectName(QStringLiteral("Timer1"));
    closeTimer->setSingleShot(true);
    connect(closeTimer, &QTimer::timeout, this, &SplashScreen::timeUp);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void SplashScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Started here rather than in the constructor, so the interval counts from when the window
    // appears; another show restarts it.
    closeTimer->start(m_interval);
}

bool SplashScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picture && event->type() == QEvent::MouseButtonPress) {
        pictureClicked();
        // Returning true consumes the press, so it never reaches the label itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SplashScreen::timeUp() { finish(); }

void SplashScreen::pictureClicked() { finish(); }

void SplashScreen::finish()
{
    // Stopping the timer keeps a timeout still pending after a click from calling finish() a
    // second time.
    closeTimer->stop();
    close();
}
