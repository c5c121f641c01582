/*
 * Tests the editor's calculations that need no window. It checks which frame the thumbnail strip
 * shows first and where a frame lands inside a cell. It checks the palette grid's shape and the
 * nearest palette entry, and memory figures parsed from a kernel table. It also checks how GIF
 * frames compose into whole pictures. Most tests call a static function with literal cases, while
 * the composer tests compare whole pictures through a local helper that names the first differing
 * pixel.
 */
#include "gifweave/aboutdialog.h"
#include "gifweave/gif/gifcomposer.h"
#include "gifweave/gif/gifimage.h"
#include "gifweave/palettepicker.h"
#include "gifweave/thumbnaillayout.h"
#include "tests/support/kit.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(ThumbnailLayout, TheSelectedFrameStaysInACellScrollingAsLittleAsPossible)
{
    struct Step {
        int select;
        int first;
    };
    // Ten frames: the 8th shows frames 5-8, then the 3rd shows 3-6.
    int first = -1;
    // firstShown takes the previous start, so each step depends on the one before. From 4,
    // selecting 5 keeps 4 because frame 5 is already among 4-7. Selecting 9 moves the start to 6,
    // and 40 also gives 6, the last start that still fills four cells of ten frames.
    for (const Step s : {Step {0, 0}, Step {7, 4}, Step {5, 4}, Step {2, 2}, Step {9, 6}, Step {40, 6}}) {
        first = ThumbnailLayout::firstShown(first, s.select, 10);
        EXPECT_EQ(first, s.first) << "select " << s.select;
    }
    EXPECT_EQ(ThumbnailLayout::firstShown(-1, 2, 3), 0);
}

TEST(ThumbnailLayout, FramesArePlacedAsOnTheScreenAndOnlyScaledDown)
{
    struct Case {
        const char* what;
        QSize cell, reference;
        QPoint offset;
        QSize frame;
        QRect expected;
    };
    // The usable area is the cell less 3 on each side, 94 x 74. The screen of size reference is
    // scaled only when it does not fit, and the frame keeps its offset within that screen. In the
    // second case 94 / 200 = 0.47, so x = 3 + 180 * 0.47 = 87.6, rounded to 88, and the width 20 *
    // 0.47 = 9.4 becomes 9. In the third case 74 / 200 = 0.37 gives y = 3 + 37 = 40.
    const Case cases[] = {
        {"natural size inside the area", {100, 80}, {40, 30}, {10, 5}, {20, 20}, {13, 8, 20, 20}},
        // 200 x 100 scaled to the width 94: a frame at the screen's right edge ends at the cell's.
        {"small frame at the right of a wide screen", {100, 80}, {200, 100}, {180, 0}, {20, 20}, {88, 3, 9, 9}},
        // 100 x 200 would be 188 high at the width: scaled by the height 74.
        {"tall screen by the height", {100, 80}, {100, 200}, {0, 100}, {100, 100}, {3, 40, 37, 37}},
        {"frame alone", {100, 80}, {300, 60}, {0, 0}, {300, 60}, {3, 3, 94, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ThumbnailLayout::drawRect(c.cell, c.reference, c.offset, c.frame), c.expected);
    }
}

TEST(PaletteGrid, ShapeByEntryCount)
{
    struct Case {
        int entries, columns, rows, cell;
    };
    // Up to 16 entries use 8 columns of 31-pixel cells and more use 16 columns of 18. Rows are the
    // entries over the columns rounded up, but never fewer than 2 nor more than 16. So 2 entries
    // still get 2 rows, and 300 entries get the same 16 x 16 grid as 256.
    for (const Case c : {Case {2, 8, 2, 31}, Case {16, 8, 2, 31}, Case {17, 16, 2, 18}, Case {20, 16, 2, 18},
                         Case {256, 16, 16, 18}, Case {300, 16, 16, 18}}) {
        const PaletteGridShape s = paletteGridShape(c.entries);
        EXPECT_EQ(s.columns, c.columns) << c.entries;
        EXPECT_EQ(s.rows, c.rows) << c.entries;
        EXPECT_EQ(s.cell, c.cell) << c.entries;
    }
}

TEST(PaletteGrid, NearestIndexIsTheSmallestDistanceFirstOnTies)
{
    // Entries 1 and 3 are equal, so the exact match picks 1. Distance is the sum of squared
    // channel differences: (6,6,6) is 48 from (10,10,10) against 108 from black.
    const QList<QRgb> palette {qRgb(0, 0, 0), qRgb(250, 0, 0), qRgb(0, 0, 255), qRgb(250, 0, 0), qRgb(10, 10, 10)};
    EXPECT_EQ(nearestPaletteIndex(palette, qRgb(250, 0, 0)), 1);
    EXPECT_EQ(nearestPaletteIndex(palette, qRgb(200, 20, 20)), 1);
    EXPECT_EQ(nearestPaletteIndex(palette, qRgb(6, 6, 6)), 4);
    EXPECT_EQ(nearestPaletteIndex(palette, qRgb(5, 5, 5)), 0); // 75 to both: the first
    // An empty palette has no index to give, so the result is -1.
    EXPECT_EQ(nearestPaletteIndex({}, qRgb(1, 2, 3)), -1);
}

TEST(SystemInfo, MemoryFromTheKernelsTable)
{
    qint64 total = 0;
    int percent = 0;
    // The percentage in use is (total - available) / total. Here (16000000 - 4000000) / 16000000 =
    // 75, and MemFree plays no part.
    ASSERT_TRUE(SystemInfo::memory("MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:   4000000 kB\n", total, percent));
    EXPECT_EQ(total, 16000000);
    EXPECT_EQ(percent, 75);
    // The total gets thousands separators and a KB suffix, and the percentage a space before its
    // sign.
    EXPECT_EQ(SystemInfo::totalText(total), "16,000,000 KB");
    EXPECT_EQ(SystemInfo::percentText(percent), "75 %");
    // Each of these is rejected: an empty table, a zero total, a missing MemAvailable line, and
    // more memory available than the total.
    for (const char* broken : {"", "MemTotal: 0 kB\nMemAvailable: 0 kB\n", "MemTotal: 10 kB\n", "MemTotal: 5 kB\nMemAvailable: 9 kB\n"})
        EXPECT_FALSE(SystemInfo::memory(broken, total, percent)) << broken;
}

namespace {

// Pixels compared as shown: every fully transparent pixel is the same.
QString firstDifference(const QImage& ours, const QImage& theirs)
{
    // Sizes are compared first so that the pixel loops never index past the smaller image.
    if (ours.size() != theirs.size())
        return QStringLiteral("size %1x%2 against %3x%4").arg(ours.width()).arg(ours.height()).arg(theirs.width()).arg(theirs.height());
    // Both sides are converted to ARGB32 so that a paletted result and a PNG compare as the same
    // 32-bit values.
    const QImage a = ours.convertToFormat(QImage::Format_ARGB32);
    const QImage b = theirs.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (qAlpha(p) == 0 && qAlpha(q) == 0)
                continue;
            // The first mismatch is reported with its coordinates and both values as 8-digit hex,
            // and an empty string means the images agree.
            if (p != q)
                return QStringLiteral("(%1,%2): %3 against %4").arg(x).arg(y).arg(p, 8, 16).arg(q, 8, 16);
        }
    return {};
}

} // namespace

TEST(Composer, FramesEqualImageMagicksCoalescedFrames)
{
    GifOptions options;
    GifImage image(options);
    image.LoadFromFile(Kit::sourceDir() + QStringLiteral("/tests/gifweave/corpus/compose.gif"));
    // The corpus GIF must have exactly the five frames that compose-0.png to compose-4.png
    // describe.
    ASSERT_EQ(image.FrameCount(), 5);
    GifComposer composer(image);
    // In order, then backwards (starting again), then one skipped ahead.
    for (int i : {0, 1, 2, 3, 4, 2, 0, 3}) {
        SCOPED_TRACE(i);
        // A missing reference picture fails here, instead of being compared as a null image.
        const QImage expected(Kit::sourceDir() + QStringLiteral("/tests/gifweave/corpus/compose-%1.png").arg(i));
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(firstDifference(composer.compose(i), expected), QString());
    }
}

TEST(Composer, PicturesNotYetEncodedUseTheirColourKey)
{
    GifOptions options;
    GifImage image(options);
    QImage back(4, 2, QImage::Format_RGB32);
    back.fill(qRgb(0, 0, 200));
    QImage top(2, 2, QImage::Format_RGB32);
    top.fill(qRgb(255, 0, 255));
    top.setPixel(1, 1, qRgb(10, 200, 10));
    image.AddGraphic(back);
    image.AddGraphic(top);
    // Both frames are added as true-colour bitmaps and never encoded, so the composer must apply
    // the colour key to the bitmap itself. The top frame sits at x 2, its magenta pixels let the
    // blue background through, and its green pixel covers (3,1). Column 0 lies outside the top
    // frame altogether.
    image.FrameAt(1)->SetOrigin(QPoint(2, 0));
    image.FrameAt(1)->SetTransColor(qRgb(255, 0, 255));
    GifComposer composer(image);
    const QImage& shown = composer.compose(1);
    EXPECT_EQ(shown.pixel(2, 0), qRgb(0, 0, 200));
    EXPECT_EQ(shown.pixel(3, 1), qRgb(10, 200, 10));
    EXPECT_EQ(shown.pixel(0, 1), qRgb(0, 0, 200));
}
