#pragma once

#include <QImage>

class GifImage;

// The frames of an animation as a browser shows them: each frame drawn on a
// canvas of the logical screen at its origin, its transparent pixels letting
// the canvas through, and the frame before it disposed of first (0 and 1
// leave it, 2 clears its rectangle to transparent, 3 restores the canvas as
// it was before that frame). Going back starts again from frame 0.
class GifComposer {
public:
    explicit GifComposer(GifImage& image);

    // The canvas with frames 0..index drawn (ARGB32, the screen's size).
    const QImage& compose(int index);
    void reset();

private:
    void drawNext();

    GifImage& m_image;
    QImage m_canvas;
    QImage m_beforeLast; // the canvas before the last frame, kept for disposal 3
    int m_drawn = -1;
};
