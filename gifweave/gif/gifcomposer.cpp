/*
 * Composes frames onto a screen-sized canvas incrementally. compose only draws the frames after
 * the last one drawn. drawNext first disposes of the previous frame, then paints the next one.
 * m_drawn and m_beforeLast carry this state between calls, and reset clears it.
 */
#include "gifweave/gif/gifcomposer.h"

#include "gifweave/gif/gifimage.h"

#include <algorithm>

GifComposer::GifComposer(GifImage& image)
    : m_image(image)
{
}

void GifComposer::reset()
{
    m_canvas = QImage();
    m_beforeLast = QImage();
    m_drawn = -1;
}

const QImage& GifComposer::compose(int index)
{
    // Clamps to the last frame. With no frames, index becomes -1, so the loop below draws nothing
    // and the cleared canvas is returned.
    index = std::min(index, m_image.FrameCount() - 1);
    // A 0x0 screen still gives a 1x1 canvas.
    const QSize screen(std::max(1, m_image.ScreenW()), std::max(1, m_image.ScreenH()));
    // Going back, or a change of screen size, redraws from frame 0. For example, compose(5)
    // followed by compose(2) draws frames 0..2 again.
    if (index < m_drawn || m_canvas.size() != screen)
        reset();
    if (m_canvas.isNull()) {
        m_canvas = QImage(screen, QImage::Format_ARGB32);
        m_canvas.fill(0);
    }
    while (m_drawn < index)
        drawNext();
    return m_canvas;
}

namespace {

// The frame's rectangle on the canvas, clipped to it.
QRect placed(GifFrame& frame, const QImage& canvas)
{
    return QRect(frame.Origin(), frame.DecodedBitmap().size()).intersected(canvas.rect());
}

} // namespace

void GifComposer::drawNext()
{
    // The previous frame's disposal is applied before the next frame is drawn; before the first
    // frame there is nothing to dispose of.
    if (m_drawn >= 0) {
        GifFrame& last = *m_image.FrameAt(m_drawn);
        if (last.Disposal() == 2) {
            const QRect r = placed(last, m_canvas);
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::fill_n(reinterpret_cast<QRgb*>(m_canvas.scanLine(y)) + r.left(), r.width(), QRgb(0));
        } else if (last.Disposal() == 3 && !m_beforeLast.isNull()) {
            m_canvas = m_beforeLast;
        }
    }
    ++m_drawn;
    GifFrame& frame = *m_image.FrameAt(m_drawn);
    const QImage& bitmap = frame.DecodedBitmap();
    // Saved before this frame is painted, so that the next call can restore it under disposal 3.
    if (frame.Disposal() == 3)
        m_beforeLast = m_canvas.copy();
    if (bitmap.isNull())
        return;
    const QRect r = placed(frame, m_canvas);
    const int key = frame.TransparentIndex();
    if (bitmap.format() == QImage::Format_Indexed8) {
        const QList<QRgb> table = bitmap.colorTable();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const uchar* src = bitmap.constScanLine(y - frame.Origin().y()) + (r.left() - frame.Origin().x());
            QRgb* dst = reinterpret_cast<QRgb*>(m_canvas.scanLine(y)) + r.left();
            for (int x = 0; x < r.width(); ++x)
                if (src[x] != key && src[x] < table.size())
                    dst[x] = table[src[x]] | 0xFF000000;
        }
        return;
    }
    // A picture not encoded yet: transparency is its colour key.
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB32);
    const bool keyed = frame.TransColor() != clNone;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y - frame.Origin().y())) + (r.left() - frame.Origin().x());
        QRgb* dst = reinterpret_cast<QRgb*>(m_canvas.scanLine(y)) + r.left();
        for (int x = 0; x < r.width(); ++x)
            if (!keyed || !SameRgb(src[x], frame.TransColor()))
                dst[x] = src[x] | 0xFF000000;
    }
}
