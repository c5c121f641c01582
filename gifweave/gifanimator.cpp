/*
 * Plays an animation inside a widget, using a private copy of the picture and a GifComposer bound
 * to that copy. A single-shot timer calls step, which moves to the next frame. At the end, step
 * wraps to the first frame when looping and stops otherwise, then re-arms the timer with the new
 * frame's own delay. Painting asks the composer for the current index and centres the result.
 */
#include "gifweave/gifanimator.h"

#include "gifweave/gif/gifimage.h"

#include <QPainter>

GifAnimator::GifAnimator(QWidget* parent)
    : QWidget(parent)
    , m_picture(std::make_unique<GifImage>())
    , m_composer(std::make_unique<GifComposer>(*m_picture))
{
    // Single-shot because step re-arms the timer with each frame's delay; a repeating timer would
    // keep the first frame's interval.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &GifAnimator::step);
}

GifAnimator::~GifAnimator() = default;

void GifAnimator::setPicture(const GifImage& picture)
{
    // The old timer stops before the picture is replaced, and the composer is rebuilt afterwards
    // because it is bound to m_picture.
    setAnimate(false);
    m_picture = std::make_unique<GifImage>(picture.Options());
    m_picture->Assign(picture);
    m_composer = std::make_unique<GifComposer>(*m_picture);
    m_index = 0;
    update();
    emit changed();
}

int GifAnimator::frameCount() const { return m_picture->FrameCount(); }

void GifAnimator::setLoop(bool loop)
{
    if (loop == m_loop)
        return;
    m_loop = loop;
    emit changed();
}

void GifAnimator::setAnimate(bool animate)
{
    // Fewer than two frames never starts playback, so started is not emitted.
    if (animate && frameCount() < 2)
        animate = false;
    if (animate == m_animate)
        return;
    m_animate = animate;
    if (m_animate) {
        m_timer.start(frameDelayMs());
        emit started();
    } else {
        m_timer.stop();
        emit stopped();
    }
}

void GifAnimator::setFrameIndex(int index)
{
    // With zero frames the range is 0..0.
    index = std::clamp(index, 0, std::max(0, frameCount() - 1));
    if (index == m_index)
        return;
    m_index = index;
    update();
    emit frameChanged();
}

const QImage& GifAnimator::composedFrame()
{
    static const QImage none;
    if (frameCount() == 0)
        return none;
    return m_composer->compose(m_index);
}

int GifAnimator::frameDelayMs() const
{
    if (frameCount() == 0)
        return 100;
    const int hundredths = m_picture->FrameAt(m_index)->Delay();
    // Delays are in hundredths of a second, so 5 becomes 50 ms and 0 or 1 becomes 100 ms.
    return hundredths < 2 ? 100 : hundredths * 10;
}

void GifAnimator::step()
{
    if (frameCount() < 2)
        return;
    if (m_index + 1 < frameCount()) {
        setFrameIndex(m_index + 1);
    } else if (m_loop) {
        setFrameIndex(0);
    } else {
        setAnimate(false);
        return;
    }
    if (m_animate)
        m_timer.start(frameDelayMs());
}

void GifAnimator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    try {
        const QImage& frame = composedFrame();
        if (frame.isNull())
            return;
        // A frame larger than the widget gets negative offsets and is cropped equally on both
        // sides.
        painter.drawImage((width() - frame.width()) / 2, (height() - frame.height()) / 2, frame);
    } catch (const std::exception&) {
        // A frame that cannot be decoded shows nothing.
    }
}
