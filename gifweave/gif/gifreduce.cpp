/*
 * Turns any picture into what the LZW encoder takes: one palette index per pixel at 1, 4 or 8
 * bits, or plain RGB888 at 24 bits. ReduceBitmapColors picks a depth from a colour count and hands
 * over to ReduceBitmapToStream. That function passes a picture already at that depth through and
 * converts 1- and 4-bit targets with Qt. For 8 bits it first converts to RGB888, then runs one of
 * six reduction methods chosen by number. Each method builds a 256-entry palette, pads unused
 * entries with black or mid-gray, and writes indexes into a new same-sized Indexed8 image. The
 * frequency, median-cut and one-channel methods walk rows bottom-up, which fixes their
 * tie-breaking and pattern.
 */
#include "gifweave/gif/gifreduce.h"

#include "gifweave/gif/giferror.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

// Filler for palette entries the frequency and truncating methods leave unused.
const QRgb Gray128 = qRgb(128, 128, 128);

// The methods count rows as a bottom-up bitmap stores them: stored row s
// is picture row height - 1 - s. Ties in the frequency method and the
// pattern of the one-channel method depend on that order.
inline const uchar* storedRow(const QImage& rgb, int s) { return rgb.constScanLine(rgb.height() - 1 - s); }
inline uchar* storedRow(QImage& out, int s) { return out.scanLine(out.height() - 1 - s); }

// Its pixels are left for the caller to write in full. A null image, as an allocation failure
// gives, throws GifError TooLarge.
QImage newIndexed(const QImage& rgb, const QList<QRgb>& palette)
{
    QImage out(rgb.size(), QImage::Format_Indexed8);
    if (out.isNull())
        throw GifError(GifMessage::TooLarge);
    out.setColorTable(palette);
    return out;
}

// Method 0: the most used colours, after masking off low bits until at most
// 2049 distinct colours remain.
class FrequencyHistogram {
public:
    // 2049 entries fit a uint16_t index with 0xFFFF left free as the empty-slot marker. They also
    // keep the 5191-slot table under 40% full, so linear probing always reaches a free slot.
    static constexpr int MaxEntries = 2049;
    static constexpr int Slots = 5191;

    struct Entry {
        uint8_t r, g, b;
        uint32_t count;
        int index;
    };

    QImage reduce(const QImage& rgb, int wanted)
    {
        const int w = rgb.width();
        const int h = rgb.height();
        // Entry index of each pixel in stored order, so the last pass writes indexes without
        // hashing again.
        std::vector<uint16_t> entryOf(size_t(w) * size_t(h));
        // Each failed count masks one more low bit off one channel and starts over. Once every
        // mask is zero, all pixels share one key, so the loop ends.
        while (!count(rgb, entryOf))
            coarsen();

        QList<QRgb> palette(256, Gray128);
        int filled = 0;
        // Takes up to wanted entries by count, highest first. Ties go to the lower entry, which is
        // the colour met first in stored order. Zeroing the count keeps an entry from being taken
        // twice and marks it as placed for the pass below.
        for (; filled < wanted; ++filled) {
            int best = -1;
            for (int i = 0; i < int(m_entries.size()); ++i)
                if (m_entries[size_t(i)].count > 0 && (best < 0 || m_entries[size_t(i)].count > m_entries[size_t(best)].count))
                    best = i;
            // Fewer distinct colours than wanted: the rest of the palette stays gray.
            if (best < 0)
                break;
            Entry& e = m_entries[size_t(best)];
            palette[filled] = qRgb(e.r, e.g, e.b);
            e.index = filled;
            e.count = 0;
        }
        // Each colour left out maps to the nearest palette colour by squared RGB distance, with
        // ties to the lower index. For example, (10,0,0) lies 100 from both (0,0,0) and (20,0,0)
        // and takes the first.
        for (Entry& e : m_entries) {
            if (e.count == 0)
                continue;
            int bestIndex = 0;
            int bestDist = -1;
            for (int i = 0; i < filled; ++i) {
                const int dr = int(e.r) - qRed(palette[i]);
                const int dg = int(e.g) - qGreen(palette[i]);
                const int db = int(e.b) - qBlue(palette[i]);
                const int d = dr * dr + dg * dg + db * db;
                if (bestDist < 0 || d < bestDist) {
                    bestDist = d;
                    bestIndex = i;
                }
            }
            e.index = bestIndex;
        }

        QImage out = newIndexed(rgb, palette);
        const uint16_t* src = entryOf.data();
        for (int s = 0; s < h; ++s) {
            uchar* o = storedRow(out, s);
            for (int x = 0; x < w; ++x)
                o[x] = uint8_t(m_entries[*src++].index);
        }
        return out;
    }

private:
    // False when a 2050th colour turned up.
    bool count(const QImage& rgb, std::vector<uint16_t>& entryOf)
    {
        // Starts again under the current masks; 0xFFFF marks each slot free.
        m_entries.clear();
        m_slots.fill(0xFFFF);
        const int w = rgb.width();
        const int h = rgb.height();
        uint16_t* dst = entryOf.data();
        // A run of equal masked colours, common along a row, reuses the last entry without
        // hashing; -1 matches no key.
        int lastKey = -1;
        uint16_t lastEntry = 0;
        for (int s = 0; s < h; ++s) {
            const uchar* p = storedRow(rgb, s);
            for (int x = 0; x < w; ++x, p += 3) {
                const uint8_t r = p[0] & m_rm;
                const uint8_t g = p[1] & m_gm;
                const uint8_t b = p[2] & m_bm;
                const int key = (r << 16) | (g << 8) | b;
                if (key != lastKey) {
                    // The product stays below 510^3, which fits in int. A collision moves to the
                    // next slot, wrapping to 0.
                    int slot = ((r + g) * (b + g) * (r + b)) % Slots;
                    for (;;) {
                        const uint16_t e = m_slots[size_t(slot)];
                        if (e == 0xFFFF) {
                            // A new colour with 2049 entries already present fails the count; the
                            // caller coarsens and recounts.
                            if (int(m_entries.size()) == MaxEntries)
                                return false;
                            m_slots[size_t(slot)] = uint16_t(m_entries.size());
                            m_entries.push_back({r, g, b, 0, 0});
                            lastEntry = uint16_t(m_entries.size() - 1);
                            break;
                        }
                        const Entry& en = m_entries[e];
                        if (en.r == r && en.g == g && en.b == b) {
                            lastEntry = e;
                            break;
                        }
                        if (++slot == Slots)
                            slot = 0;
                    }
                    lastKey = key;
                }
                ++m_entries[lastEntry].count;
                *dst++ = lastEntry;
            }
        }
        return true;
    }

    void coarsen()
    {
        // Drops the lowest kept bit of one channel, so a smaller mask is a coarser channel. From
        // 0xFF for all three, blue goes to 0xFE first. Red follows because red is then above blue,
        // then green because red is below green, and the cycle repeats.
        if (m_rm < m_gm)
            m_gm = uint8_t(m_gm << 1);
        else if (m_rm > m_bm)
            m_rm = uint8_t(m_rm << 1);
        else
            m_bm = uint8_t(m_bm << 1);
    }

    // Masks ANDed into each channel before counting; all eight bits are kept at first.
    uint8_t m_rm = 0xFF, m_gm = 0xFF, m_bm = 0xFF;
    std::vector<Entry> m_entries;
    std::array<uint16_t, Slots> m_slots;
};

// Method 1: median cut over 4-bit-per-channel cells.
QImage medianCut(const QImage& rgb, int& colorsUsed)
{
    const int w = rgb.width();
    const int h = rgb.height();
    // A pixel falls in the cell of its three top nibbles, index r<<8|g<<4|b, so (200,100,30) is
    // cell 0xC61. cellCount counts pixels per cell; cellOf holds each pixel's cell in stored
    // order.
    std::vector<uint32_t> cellCount(4096, 0);
    std::vector<uint16_t> cellOf(size_t(w) * size_t(h));
    uint16_t* dst = cellOf.data();
    for (int s = 0; s < h; ++s) {
        const uchar* p = storedRow(rgb, s);
        for (int x = 0; x < w; ++x, p += 3) {
            const uint16_t cell = uint16_t(((p[0] >> 4) << 8) | ((p[1] >> 4) << 4) | (p[2] >> 4));
            ++cellCount[cell];
            *dst++ = cell;
        }
    }
    // Channel ch of a cell: 0 red, 1 green, 2 blue.
    auto nibble = [](uint16_t cell, int ch) { return int(cell >> (8 - 4 * ch)) & 15; };

    // A run of cells: lower and extent bound it per channel on a 0..255 scale, and total counts
    // the pixels in its cells.
    struct Box {
        uint8_t lower[3];
        uint8_t extent[3];
        uint64_t total;
        std::vector<uint16_t> cells;
    };
    std::vector<Box> boxes;
    boxes.reserve(256);
    {
        // Spans the whole colour cube and holds every occupied cell in ascending order.
        Box first {{0, 0, 0}, {255, 255, 255}, uint64_t(w) * uint64_t(h), {}};
        for (uint16_t c = 0; c < 4096; ++c)
            if (cellCount[c] > 0)
                first.cells.push_back(c);
        boxes.push_back(std::move(first));
    }
    // Splits until there are 256 boxes, one per palette entry, or no box has two cells. The chosen
    // box has the widest extent on any channel; ties go to the earlier box, then to red before
    // green before blue.
    while (boxes.size() < 256) {
        int best = -1;
        int channel = 0;
        int widest = -1;
        for (int b = 0; b < int(boxes.size()); ++b) {
            if (boxes[size_t(b)].cells.size() < 2)
                continue;
            for (int ch = 0; ch < 3; ++ch)
                if (boxes[size_t(b)].extent[ch] > widest) {
                    widest = boxes[size_t(b)].extent[ch];
                    best = b;
                    channel = ch;
                }
        }
        if (best < 0)
            break;
        Box& box = boxes[size_t(best)];
        // Stability keeps the earlier cell order among equal nibbles.
        std::stable_sort(box.cells.begin(), box.cells.end(),
                         [&](uint16_t a, uint16_t b) { return nibble(a, channel) < nibble(b, channel); });
        // The head keeps its first cell and takes more while it stays within half the pixels, but
        // always leaves the tail one cell. Counts 10, 1, 1 (half 6) give head {10} and tail {1,
        // 1}.
        const uint64_t half = box.total / 2;
        size_t split = 1;
        uint64_t headPixels = cellCount[box.cells[0]];
        while (split < box.cells.size() - 1 && headPixels + cellCount[box.cells[split]] <= half)
            headPixels += cellCount[box.cells[split++]];

        Box tail;
        std::copy(box.lower, box.lower + 3, tail.lower);
        std::copy(box.extent, box.extent + 3, tail.extent);
        tail.cells.assign(box.cells.begin() + qsizetype(split), box.cells.end());
        box.cells.resize(split);
        tail.total = box.total - headPixels;
        box.total = headPixels;
        // The tail starts at its lowest nibble and runs to the old upper bound, so its extent must
        // be taken before the head's is overwritten. With lower 0 and extent 255, a head ending at
        // nibble 3 and a tail starting at nibble 5 give tail lower 80, tail extent 175 and head
        // extent 48.
        tail.lower[channel] = uint8_t(16 * nibble(tail.cells.front(), channel));
        tail.extent[channel] = uint8_t(box.lower[channel] + box.extent[channel] - tail.lower[channel]);
        box.extent[channel] = uint8_t(16 * nibble(box.cells.back(), channel) - box.lower[channel]);
        boxes.push_back(std::move(tail));
    }

    QList<QRgb> palette(256, qRgb(0, 0, 0));
    std::vector<uint8_t> boxOf(4096, 0);
    for (size_t b = 0; b < boxes.size(); ++b) {
        const Box& box = boxes[b];
        int value[3];
        const int n = int(box.cells.size());
        // An unweighted mean over the box's cells; the pixel count of each cell plays no part.
        for (int ch = 0; ch < 3; ++ch) {
            int sum = 0;
            for (uint16_t c : box.cells)
                sum += nibble(c, ch);
            // (sum of the nibbles x 16 + 15) div cells: one cell gives its top value n*16+15.
            value[ch] = n > 0 ? (sum * 16 + 15) / n : 0;
        }
        // A colour with no channel above 16 stays black. A one-cell box at nibbles (0,0,0) gives
        // 15,15,15 and is left as 0,0,0, while (0,0,1) gives 15,15,31 and is kept.
        if (value[0] > 16 || value[1] > 16 || value[2] > 16)
            palette[int(b)] = qRgb(value[0], value[1], value[2]);
        // A box number fits uint8_t because there are at most 256 boxes.
        for (uint16_t c : box.cells)
            boxOf[c] = uint8_t(b);
    }
    // At least 1, even for a picture with no pixels.
    colorsUsed = int(boxes.size());

    QImage out = newIndexed(rgb, palette);
    const uint16_t* src = cellOf.data();
    for (int s = 0; s < h; ++s) {
        uchar* o = storedRow(out, s);
        for (int x = 0; x < w; ++x)
            o[x] = boxOf[*src++];
    }
    return out;
}

// Methods 2 and 3 map each channel to its nearest fixed level, giving a uniform 7x8x4 or 6x6x6
// palette. Entries past 224 or 216 stay gray. Pixels map independently, so rows go top-down.
QImage truncateReduce(const QImage& rgb, bool levels784, int& colorsUsed)
{
    const LevelTables& t = LevelTables::instance();
    QList<QRgb> palette(256, Gray128);
    if (levels784) {
        for (int r = 0; r < 7; ++r)
            for (int g = 0; g < 8; ++g)
                for (int b = 0; b < 4; ++b)
                    palette[r * 32 + g * 4 + b] = qRgb(Levels7[r], Levels8[g], Levels4[b]);
        colorsUsed = 224;
    } else {
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    palette[r * 36 + g * 6 + b] = qRgb(Levels6[r], Levels6[g], Levels6[b]);
        colorsUsed = 216;
    }
    QImage out = newIndexed(rgb, palette);
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* p = rgb.constScanLine(y);
        uchar* o = out.scanLine(y);
        if (levels784) {
            for (int x = 0; x < rgb.width(); ++x, p += 3)
                o[x] = uint8_t(t.levels7[p[0]] * 32 + t.levels8[p[1]] * 4 + t.levels4[p[2]]);
        } else {
            for (int x = 0; x < rgb.width(); ++x, p += 3)
                o[x] = uint8_t(t.levels6[p[0]] * 36 + t.levels6[p[1]] * 6 + t.levels6[p[2]]);
        }
    }
    return out;
}

// Method 4: each pixel keeps one channel, chosen by (x + stored row) mod 3.
QImage tripelReduce(const QImage& rgb)
{
    // Ramps of 64 levels in steps of 4: red from 0, green from 64, blue from 128. Entries 192..255
    // stay black.
    QList<QRgb> palette(256, qRgb(0, 0, 0));
    for (int i = 0; i < 64; ++i) {
        palette[i] = qRgb(4 * i, 0, 0);
        palette[64 + i] = qRgb(0, 4 * i, 0);
        palette[128 + i] = qRgb(0, 0, 4 * i);
    }
    QImage out = newIndexed(rgb, palette);
    for (int s = 0; s < rgb.height(); ++s) {
        const uchar* p = storedRow(rgb, s);
        uchar* o = storedRow(out, s);
        for (int x = 0; x < rgb.width(); ++x, p += 3) {
            // Stored rows anchor the pattern at the bottom row. At x=1 in stored row 0 the pixel
            // keeps green, so green 200 becomes index 64+50 = 114, colour (0,200,0).
            switch ((x + s) % 3) {
            case 0: o[x] = uint8_t(p[0] / 4); break;
            case 1: o[x] = uint8_t(64 + p[1] / 4); break;
            default: o[x] = uint8_t(128 + p[2] / 4); break;
            }
        }
    }
    return out;
}

// Method 5 and any unknown number use luma weights 77, 150 and 29, which sum to 256. White stays
// 255 and (255,0,0) gives 76. The palette is the full gray ramp, so an index equals its gray
// level.
QImage grayReduce(const QImage& rgb)
{
    QList<QRgb> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = qRgb(i, i, i);
    QImage out = newIndexed(rgb, palette);
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* p = rgb.constScanLine(y);
        uchar* o = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x, p += 3)
            o[x] = uint8_t((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8);
    }
    return out;
}

// The fixed palette that 4-bit targets are matched against.
const QList<QRgb>& vga16()
{
    static const QList<QRgb> table = {
        qRgb(0, 0, 0),
        qRgb(128, 0, 0),
        qRgb(0, 128, 0),
        qRgb(128, 128, 0),
        qRgb(0, 0, 128),
        qRgb(128, 0, 128),
        qRgb(0, 128, 128),
        qRgb(192, 192, 192),
        qRgb(128, 128, 128),
        qRgb(255, 0, 0),
        qRgb(0, 255, 0),
        qRgb(255, 255, 0),
        qRgb(0, 0, 255),
        qRgb(255, 0, 255),
        qRgb(0, 255, 255),
        qRgb(255, 255, 255),
    };
    return table;
}

// Device and Custom give 0.
int bitsOf(BitmapFormat f)
{
    switch (f) {
    case BitmapFormat::Bits1: return 1;
    case BitmapFormat::Bits4: return 4;
    case BitmapFormat::Bits8: return 8;
    case BitmapFormat::Bits15: return 15;
    case BitmapFormat::Bits16: return 16;
    case BitmapFormat::Bits24: return 24;
    case BitmapFormat::Bits32: return 32;
    default: return 0;
    }
}

// Flags that keep Qt's conversions from dithering.
const Qt::ImageConversionFlags NoDither = Qt::ThresholdDither | Qt::AvoidDither;

} // namespace

// Linear scan with a strict comparison, so ties keep the lower level: 18 against Levels8 (0, 36,
// ...) gives 0.
int NearestLevel(int value, const int* levels, int count)
{
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (std::abs(value - levels[i]) < std::abs(value - levels[best]))
            best = i;
    return best;
}

const LevelTables& LevelTables::instance()
{
    // A function-local static is initialised once, on the first call, even under concurrent calls.
    // Each table maps a byte to a level index.
    static const LevelTables tables = [] {
        LevelTables t {};
        for (int v = 0; v < 256; ++v) {
            t.levels4[v] = uint8_t(NearestLevel(v, Levels4, 4));
            t.levels6[v] = uint8_t(NearestLevel(v, Levels6, 6));
            t.levels7[v] = uint8_t(NearestLevel(v, Levels7, 7));
            t.levels8[v] = uint8_t(NearestLevel(v, Levels8, 8));
        }
        return t;
    }();
    return tables;
}

BitmapFormat PixelFormatOfBitmap(const QImage& bitmap)
{
    // Indexed images are classed by colour-table size: 2 colours give Bits1, 3..16 give Bits4,
    // more give Bits8. An empty table, like any format not listed, is Custom.
    switch (bitmap.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return BitmapFormat::Bits1;
    case QImage::Format_Indexed8:
        if (bitmap.colorCount() == 0)
            return BitmapFormat::Custom;
        return bitmap.colorCount() <= 2 ? BitmapFormat::Bits1
            : bitmap.colorCount() <= 16 ? BitmapFormat::Bits4
                                        : BitmapFormat::Bits8;
    case QImage::Format_RGB555:
        return BitmapFormat::Bits15;
    case QImage::Format_RGB16:
        return BitmapFormat::Bits16;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
        return BitmapFormat::Bits24;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return BitmapFormat::Bits32;
    default:
        return BitmapFormat::Custom;
    }
}

IndexedImage ReduceBitmapToStream(const QImage& bitmap, BitmapFormat format, int method)
{
    if (bitmap.isNull())
        throw GifError(GifMessage::InvalidBitmap);
    const BitmapFormat own = PixelFormatOfBitmap(bitmap);
    // A picture already at the target depth passes through unreduced, and colorsUsed stays 0;
    // indexed depths still become Indexed8. Method 5 skips this so an 8-bit picture is still
    // grayed, while a 1-bit one under method 5 still takes the Mono path below.
    if (own == format && method != GrayReduce) {
        IndexedImage same;
        same.bitsPerPixel = bitsOf(format);
        same.pixels = (format == BitmapFormat::Bits1 || format == BitmapFormat::Bits4 || format == BitmapFormat::Bits8)
            ? bitmap.convertToFormat(QImage::Format_Indexed8)
            : bitmap;
        return same;
    }
    // Only 1, 4, 8 and 24 bits can be produced.
    if (format != BitmapFormat::Bits1 && format != BitmapFormat::Bits4 && format != BitmapFormat::Bits8
        && format != BitmapFormat::Bits24)
        throw DepthNotImplemented();

    IndexedImage result;
    result.bitsPerPixel = bitsOf(format);
    if (format == BitmapFormat::Bits1) {
        // Two colours by threshold, then widened to one byte per pixel.
        result.pixels = bitmap.convertToFormat(QImage::Format_Mono, NoDither).convertToFormat(QImage::Format_Indexed8);
    } else if (format == BitmapFormat::Bits4) {
        // Goes through RGB888 to the nearest of the 16 fixed colours.
        result.pixels = bitmap.convertToFormat(QImage::Format_RGB888, NoDither)
                            .convertToFormat(QImage::Format_Indexed8, vga16(), NoDither);
    } else {
        const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB888, NoDither);
        if (rgb.isNull())
            throw DepthNotImplemented();
        // 24 bits return the RGB888 image as it is; colorsUsed stays 0.
        if (format == BitmapFormat::Bits24) {
            result.pixels = rgb;
            return result;
        }
        // Any number outside 0..4 falls to the gray method. Only median cut and truncation set
        // colorsUsed.
        switch (method) {
        case FrequencyReduce: result.pixels = FrequencyHistogram().reduce(rgb, 256); break;
        case MedianCutReduce: result.pixels = medianCut(rgb, result.colorsUsed); break;
        case Truncate784Reduce: result.pixels = truncateReduce(rgb, true, result.colorsUsed); break;
        case Truncate666Reduce: result.pixels = truncateReduce(rgb, false, result.colorsUsed); break;
        case TripelReduce: result.pixels = tripelReduce(rgb); break;
        default: result.pixels = grayReduce(rgb); break;
        }
    }
    // Catches a null result from the 1- and 4-bit conversions.
    if (result.pixels.isNull())
        throw GifError(GifMessage::TooLarge);
    return result;
}

IndexedImage ReduceBitmapColors(const QImage& bitmap, int colors, int method)
{
    // Up to 2 colours (zero and negatives too) give 1 bit, 3..16 give 4, 17..256 give 8, and more
    // give 24; 100 colours, for example, give 8 bits.
    const BitmapFormat format = colors <= 2 ? BitmapFormat::Bits1
        : colors <= 16                      ? BitmapFormat::Bits4
        : colors > 256                      ? BitmapFormat::Bits24
                                            : BitmapFormat::Bits8;
    return ReduceBitmapToStream(bitmap, format, method);
}
