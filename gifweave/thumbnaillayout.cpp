/*
 * Computes how the four-cell frame strip scrolls to keep the selection visible, and where a frame
 * lands inside a cell when the picture is scaled down.
 */
#include "gifweave/thumbnaillayout.h"

#include <algorithm>
#include <cmath>

namespace ThumbnailLayout {

int firstShown(int first, int selected, int frameCount)
{
    if (frameCount <= 0)
        return first;
    // The selection is clamped to -1..last. For example, with 10 frames, first 0 and selected 6, c
    // is 6 and first becomes 3, so frame 6 sits in the last cell.
    const int c = std::min(frameCount - 1, std::max(selected, -1));
    first = std::max(first, 0);
    if (first < c - (CellCount - 1))
        first = c - (CellCount - 1);
    if (c >= 0 && c < first)
        first = c;
    return first;
}

namespace {

int mulDiv(int value, int numerator, int denominator)
{
    // Rounds to the nearest integer rather than truncating.
    return int(std::lround(double(value) * numerator / denominator));
}

} // namespace

QRect drawRect(QSize cellSize, QSize reference, QPoint offset, QSize frameSize)
{
    const QSize area(cellSize.width() - 2 * Inset, cellSize.height() - 2 * Inset);
    QRect r(offset, frameSize);
    if (area.width() > 0 && area.height() > 0 && reference.width() > 0 && reference.height() > 0
        && (reference.width() > area.width() || reference.height() > area.height())) {
        // By the height when the reference scaled to the area's width would be too tall.
        const bool byHeight = mulDiv(reference.height(), area.width(), reference.width()) > area.height();
        const int num = byHeight ? area.height() : area.width();
        const int den = byHeight ? reference.height() : reference.width();
        r = QRect(mulDiv(offset.x(), num, den), mulDiv(offset.y(), num, den), mulDiv(frameSize.width(), num, den),
                  mulDiv(frameSize.height(), num, den));
    }
    return r.translated(Inset, Inset);
}

} // namespace ThumbnailLayout
