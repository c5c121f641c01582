/*
 * Helpers for GIF colour tables: bit counts for table sizes, lookup by RGB, grayscale conversion,
 * and conversion between tables and QRgb palettes padded or clipped to size.
 */
#include "gifweave/gif/gifcolortable.h"

#include "gifweave/gif/giferror.h"

#include <algorithm>

// Tries b from 1 to 8. For example, 16 returns 4 when b reaches 4; 1, 12 or 300 fall through to
// the throw.
int BitsForColorCount(int count)
{
    for (int b = 1; b <= 8; ++b)
        if (count == (1 << b))
            return b;
    throw GifError(GifMessage::WrongColorCount);
}

int BitsToHold(int count)
{
    // Starting at 1 means counts of 0, 1 and 2 all give 1; a count of 5 gives 3, since 4 < 5 <= 8.
    int b = 1;
    while ((1 << b) < count)
        ++b;
    return b;
}

int FindTableIndex(const GifColorTable& table, QRgb color)
{
    if (color == clNone)
        return -1;
    for (int i = 0; i < table.Count; ++i)
        if (SameRgb(table.Color(i), color))
            return i;
    return -1;
}

QRgb GrayColor(QRgb color)
{
    // The weights sum to 256, so white stays white: 255 * 256 >> 8 = 255.
    const int v = (qRed(color) * 77 + qGreen(color) * 150 + qBlue(color) * 29) >> 8;
    return qRgb(v, v, v);
}

void GrayTable(GifColorTable& table)
{
    for (int i = 0; i < table.Count; ++i)
        table.SetColor(i, GrayColor(table.Color(i)));
}

QList<QRgb> TableToRgbQuads(const GifColorTable& table, int bits)
{
    const int n = 1 << bits;
    // Slots past the table's Count are left mid-gray.
    QList<QRgb> quads(n, qRgb(128, 128, 128));
    for (int i = 0; i < std::min(n, table.Count); ++i)
        quads[i] = table.Color(i);
    return quads;
}

GifColorTable RgbQuadsToTable(const QList<QRgb>& palette, int n)
{
    GifColorTable table;
    // Capped at 256 because Entries holds no more than that.
    table.Count = std::min(256, n);
    for (int i = 0; i < std::min<qsizetype>(table.Count, palette.size()); ++i)
        table.SetColor(i, palette[i]);
    return table;
}
