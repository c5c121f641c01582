#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

// A window title that types itself out one letter per step and takes
// itself back the same way, over and over.
class AnimatedTitle : public QObject {
    Q_OBJECT
public:
    AnimatedTitle(QWidget* window, const QString& title, int intervalMs, QObject* parent = nullptr);

    QString title() const { return m_title; }
    // 0 stops the animation and shows the whole title.
    void setInterval(int intervalMs);
    int interval() const { return m_timer.isActive() ? m_timer.interval() : 0; }
    // One step of the animation (the timer's).
    void step();

private:
    QPointer<QWidget> m_window;
    QString m_title;
    QTimer m_timer;
    int m_length = 0;
    bool m_growing = true;
};
