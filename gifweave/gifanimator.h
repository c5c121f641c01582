#pragma once

#include "gifweave/gif/gifcomposer.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class GifImage;

// Plays an animation on a timer of the window thread: each frame composed
// on the logical screen and shown for its delay, restarting at the end when
// looping, stopping otherwise. It plays its own copy, which shares the
// frames' data with the original but never changes it.
class GifAnimator : public QWidget {
    Q_OBJECT
public:
    explicit GifAnimator(QWidget* parent = nullptr);
    ~GifAnimator() override;

    void setPicture(const GifImage& picture);
    GifImage& picture() { return *m_picture; }
    int frameCount() const;

    bool loop() const { return m_loop; }
    void setLoop(bool loop);
    bool animate() const { return m_animate; }
    void setAnimate(bool animate);
    int frameIndex() const { return m_index; }
    // Clamped to the frames.
    void setFrameIndex(int index);

    // What the widget shows for the current frame.
    const QImage& composedFrame();
    // The time the current frame stays; a delay under 2 hundredths plays as 100 ms, as browsers do.
    int frameDelayMs() const;
    // One tick of the timer: the next frame, or the stop at the end.
    void step();

signals:
    void changed();
    void frameChanged();
    void started();
    void stopped();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<GifImage> m_picture;
    std::unique_ptr<GifComposer> m_composer;
    QTimer m_timer;
    bool m_loop = false;
    bool m_animate = false;
    int m_index = 0;
};
