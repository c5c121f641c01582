#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

// Lines of text moving up through a small white panel, one pixel per step,
// starting again once the last line has gone.
class CreditsScroller : public QWidget {
    Q_OBJECT
public:
    explicit CreditsScroller(const QStringList& lines, int stepMs = 130, QWidget* parent = nullptr);

    QStringList lines() const { return m_lines; }
    int offset() const { return m_offset; }
    // The distance after which the text starts again from the bottom.
    int cycleLength() const;
    void step();
    QTimer* timer() { return &m_timer; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_lines;
    QTimer m_timer;
    int m_offset = 0;
};
