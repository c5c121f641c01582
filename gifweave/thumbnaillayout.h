#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the four thumbnail cells of the frame strip start and how a frame
// is drawn into one.
namespace ThumbnailLayout {

inline constexpr int CellCount = 4;
inline constexpr int Inset = 3;

// The frame shown in the first cell once `selected` is selected, scrolling
// as little as possible so that it stays in one of the cells.
int firstShown(int firstShown, int selected, int frameCount);

// Where a frame of `frameSize` at `offset` on a `reference`-sized picture is
// drawn inside a cell of `cellSize`: the cell less the inset on each side,
// the reference scaled down to fit keeping its proportions, never up.
QRect drawRect(QSize cellSize, QSize reference, QPoint offset, QSize frameSize);

} // namespace ThumbnailLayout
