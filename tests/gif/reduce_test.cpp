/*
 * These tests cover colour reduction: classifying a QImage's pixel format, and reducing RGB
 * pictures to 8-bit indexed images with each method. The methods are frequency, median cut, 7-8-4
 * and 6-6-6 truncation, the tripel pattern and gray. They also check that an indexed input keeps
 * its palette unless grayed, and the depth chosen by ReduceBitmapColors for a given colour count.
 * The helpers build RGB32 pictures from a per-pixel function and read back the colour a pixel
 * shows through the result's palette. Expected palettes and indices are worked out by hand in each
 * test.
 */
#include "gifweave/gif/giferror.h"
#include "gifweave/gif/gifreduce.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

namespace {

// Frequency and truncation results fill the palette slots they do not use with this gray, as the
// tests assert.
const QRgb Gray128 = qRgb(128, 128, 128);

QImage picture(int w, int h, const std::function<QRgb(int x, int y)>& colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, colour(x, y));
    return img;
}

// Fixes the target depth at 8 bits, so each test varies only the method.
IndexedImage reduce8(const QImage& img, int method)
{
    return ReduceBitmapToStream(img, BitmapFormat::Bits8, method);
}

// Looks up the pixel's index in the palette, giving the colour the reduced picture actually
// displays.
QRgb shown(const IndexedImage& r, int x, int y)
{
    return r.pixels.color(r.pixels.pixelIndex(x, y));
}

} // namespace

// For indexed images, the colour count decides the depth rather than the format does: 2 colours
// give Bits1, 16 give Bits4 and 17 give Bits8. Grayscale8 falls through to Custom.
TEST(Reduce, PixelFormatOfBitmap)
{
    struct Case {
        QImage::Format format;
        int colours;
        BitmapFormat expected;
    };
    const Case cases[] = {
        {QImage::Format_Mono, 2, BitmapFormat::Bits1},
        {QImage::Format_Indexed8, 2, BitmapFormat::Bits1},
        {QImage::Format_Indexed8, 16, BitmapFormat::Bits4},
        {QImage::Format_Indexed8, 17, BitmapFormat::Bits8},
        {QImage::Format_RGB555, 0, BitmapFormat::Bits15},
        {QImage::Format_RGB16, 0, BitmapFormat::Bits16},
        {QImage::Format_RGB888, 0, BitmapFormat::Bits24},
        {QImage::Format_RGB32, 0, BitmapFormat::Bits32},
        {QImage::Format_ARGB32, 0, BitmapFormat::Bits32},
        {QImage::Format_Grayscale8, 0, BitmapFormat::Custom},
    };
    for (const Case& c : cases) {
        QImage img(4, 4, c.format);
        // A count of 0 means a direct-colour format, whose colour table is left untouched.
        if (c.colours > 0)
            img.setColorTable(QList<QRgb>(c.colours, qRgb(1, 2, 3)));
        EXPECT_EQ(PixelFormatOfBitmap(img), c.expected) << int(c.format) << " " << c.colours;
    }
}

// e occurs twice, once in each row, so it ranks first. The four single colours tie, and the bottom
// row's c and d come before the top row's a and b.
TEST(Reduce, FrequencyKeepsFewColoursExactlyInOrderOfUse)
{
    // Stored rows run bottom-up, so on equal counts the bottom row comes first.
    const QRgb a = qRgb(200, 0, 0), b = qRgb(0, 200, 0), c = qRgb(0, 0, 200), d = qRgb(9, 9, 9), e = qRgb(1, 2, 3);
    const QImage img = picture(3, 2, [&](int x, int y) {
        const QRgb top[3] = {a, b, e};
        const QRgb bottom[3] = {c, d, e};
        return y == 0 ? top[x] : bottom[x];
    });
    const IndexedImage r = reduce8(img, FrequencyReduce);
    EXPECT_EQ(r.bitsPerPixel, 8);
    const QList<QRgb> palette = r.pixels.colorTable();
    ASSERT_EQ(palette.size(), 256);
    // The five used colours fill slots 0..4 exactly, with no rounding. The other 251 slots must be
    // gray.
    EXPECT_EQ(palette.mid(0, 5), QList<QRgb>({e, c, d, a, b}));
    for (int i = 5; i < 256; ++i)
        EXPECT_EQ(palette[i], Gray128);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(shown(r, x, y), img.pixel(x, y));
}

// Pixels 0..511 give 256 colours with two pixels each, so all 256 slots go to them. The one-pixel
// colour (3, 1, 0) must then map to its nearest entry, (0, 0, 100), which is the colour of pixels
// 0 and 1.
TEST(Reduce, FrequencyMapsRareColoursToTheNearestChosenOne)
{
    // 256 colours twice each, and one colour once that is close to the first.
    const QImage img = picture(513, 1, [](int x, int) {
        if (x == 512)
            return qRgb(3, 1, 0);
        return qRgb(x / 2, 0, 100 + (x / 2) % 7);
    });
    const IndexedImage r = reduce8(img, FrequencyReduce);
    EXPECT_EQ(shown(r, 512, 0), img.pixel(0, 0));
}

// Each case has too many colours to keep exactly, and the test expects low bits to be masked away
// in the order blue, red, green, blue. Red and green carry the base in bits 2..7. A channel that
// does not vary has its bit 0 fixed at 1, so if it is masked anyway its values become even.
TEST(Reduce, FrequencyCoarsensBlueRedGreenBlue)
{
    // Base colours differ in their higher bits; variants set the low bits
    // under test. The palette shows which masks were taken away.
    struct Case {
        const char* what;
        int bases;
        bool varyBlue, varyRed, varyGreen, varyBlue2;
        int redMod, greenMod, blueMod; // every palette value is a multiple of these
    };
    const Case cases[] = {
        {"blue", 1500, true, false, false, false, 1, 1, 2},
        {"blue, red", 1100, true, true, false, false, 2, 1, 2},
        {"blue, red, green", 1100, true, true, true, false, 2, 2, 2},
        {"blue, red, green, blue", 1100, true, true, true, true, 2, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<QRgb> colours;
        for (int n = 0; n < c.bases; ++n)
            for (int v = 0; v < 16; ++v) {
                const int vb = v & 1, vr = (v >> 1) & 1, vg = (v >> 2) & 1, vb2 = (v >> 3) & 1;
                if ((vb && !c.varyBlue) || (vr && !c.varyRed) || (vg && !c.varyGreen) || (vb2 && !c.varyBlue2))
                    continue;
                // For n = 70, red = 4 * 6 = 24 and green = 4 * 1 = 4, each then OR'd with its
                // variant bit or with 1.
                const int r = 4 * (n % 64) | (c.varyRed ? vr : 1);
                const int g = 4 * (n / 64) | (c.varyGreen ? vg : 1);
                // Blue stays at 128 plus bit 0 and bit 1 as variants, so a blueMod of 4 means both
                // low bits were cleared.
                const int b = 128 | (c.varyBlue ? vb : 1) | (vb2 << 1);
                colours.append(qRgb(r, g, b));
            }
        // Guards the colour count that the expected masking depends on; the first case has 1500 *
        // 2 = 3000 colours.
        ASSERT_GT(colours.size(), 2049);
        const int w = 16;
        // The height is rounded up, and the last row's spare pixels repeat the final colour
        // through the min.
        const int h = int((colours.size() + w - 1) / w);
        const QImage img = picture(w, h, [&](int x, int y) { return colours[std::min<qsizetype>(y * w + x, colours.size() - 1)]; });
        const QList<QRgb> palette = reduce8(img, FrequencyReduce).pixels.colorTable();
        bool oddRed = false, oddGreen = false;
        for (QRgb p : palette) {
            EXPECT_EQ(qRed(p) % c.redMod, 0);
            EXPECT_EQ(qGreen(p) % c.greenMod, 0);
            EXPECT_EQ(qBlue(p) % c.blueMod, 0);
            oddRed |= qRed(p) % 2 == 1;
            oddGreen |= qGreen(p) % 2 == 1;
        }
        // Checks the opposite direction too: red must still have odd values when its mask was not
        // meant to be applied.
        EXPECT_EQ(oddRed, c.redMod == 1) << "red mask untouched exactly when expected";
        EXPECT_EQ(oddGreen, c.greenMod == 1);
    }
}

TEST(Reduce, MedianCutOneColourAndNearlyBlack)
{
    struct Case {
        QRgb in;
        QRgb entry;
    };
    // One cell: (nibble x 16 + 15) per channel; all values 16 or less give black.
    for (const Case c : {Case {qRgb(100, 150, 200), qRgb(111, 159, 207)}, Case {qRgb(10, 5, 15), qRgb(0, 0, 0)}}) {
        // For (100, 150, 200), the nibbles are 6, 9 and 12, so the entry is (111, 159, 207). For
        // (10, 5, 15), every channel is 16 or less, so the entry is black.
        const IndexedImage r = reduce8(picture(5, 4, [&](int, int) { return c.in; }), MedianCutReduce);
        EXPECT_EQ(r.colorsUsed, 1);
        EXPECT_EQ(r.pixels.color(0), c.entry);
        EXPECT_EQ(r.pixels.pixelIndex(3, 2), 0);
        // Median cut leaves its unused entries black, unlike the gray filler of the frequency and
        // truncation methods.
        EXPECT_EQ(r.pixels.color(200), qRgb(0, 0, 0));
    }
}

TEST(Reduce, MedianCutBoxColourIsSixteenTimesTheNibbleSumPlusFifteenOverCells)
{
    // 257 cells give 256 boxes, one of them with two cells: its colour
    // records the formula, (16 * sum + 15) div cells.
    QList<QRgb> colours;
    for (int i = 0; i < 257; ++i)
        colours.append(qRgb(16 * (i % 16), 16 * ((i / 16) % 16), 16 * (i / 256) + 48));
    const QImage img = picture(257, 1, [&](int x, int) { return colours[x]; });
    const IndexedImage r = reduce8(img, MedianCutReduce);
    EXPECT_EQ(r.colorsUsed, 256);
    int pairs = 0;
    for (int x = 0; x < 257; ++x)
        for (int x2 = x + 1; x2 < 257; ++x2) {
            if (r.pixels.pixelIndex(x, 0) != r.pixels.pixelIndex(x2, 0))
                continue;
            ++pairs;
            // For nibbles 3 and 4 the merged value is (16 * 7 + 15) / 2 = 63; for two zero nibbles
            // it is 7.
            auto expect = [](int a, int b) { return (16 * (a / 16 + b / 16) + 15) / 2; };
            const QRgb got = r.pixels.color(r.pixels.pixelIndex(x, 0));
            const QRgb ca = colours[x], cb = colours[x2];
            EXPECT_EQ(qRed(got), expect(qRed(ca), qRed(cb)));
            EXPECT_EQ(qGreen(got), expect(qGreen(ca), qGreen(cb)));
            EXPECT_EQ(qBlue(got), expect(qBlue(ca), qBlue(cb)));
        }
    // Exactly one pair of pixels may share an index, because 257 cells fit in 256 boxes only by
    // merging two.
    EXPECT_EQ(pairs, 1);
}

TEST(Reduce, MedianCutSplitsEvenlyByPixels)
{
    // Two colours: two boxes, each pixel keeps its own.
    const QImage img = picture(10, 10, [](int x, int) { return x < 5 ? qRgb(255, 0, 0) : qRgb(0, 0, 255); });
    const IndexedImage r = reduce8(img, MedianCutReduce);
    EXPECT_EQ(r.colorsUsed, 2);
    // Red 255 has nibble 15, giving 255, and the zero channels give 15, so the entry is (255, 15,
    // 15).
    EXPECT_EQ(shown(r, 0, 0), qRgb(255, 15, 15));
    EXPECT_EQ(shown(r, 9, 9), qRgb(15, 15, 255));
}

TEST(Reduce, TruncationLevels)
{
    struct Case {
        int method;
        int colorsUsed;
        int index;
        QRgb entry;
    };
    // Red 64 lies between 43 and 85 (7 levels): the tie goes to 43. Green 18
    // lies between 0 and 36 (8 levels): 0.
    const Case cases[] = {{Truncate784Reduce, 224, 1 * 32 + 0 * 4 + 0, qRgb(43, 0, 0)},
                          {Truncate666Reduce, 216, 1 * 36, qRgb(51, 0, 0)}};
    for (const Case& c : cases) {
        const IndexedImage r = reduce8(picture(2, 2, [](int, int) { return qRgb(64, 18, 0); }), c.method);
        EXPECT_EQ(r.colorsUsed, c.colorsUsed);
        EXPECT_EQ(r.pixels.pixelIndex(1, 1), c.index);
        EXPECT_EQ(r.pixels.color(c.index), c.entry);
        for (int i = c.colorsUsed; i < 256; ++i)
            EXPECT_EQ(r.pixels.color(i), Gray128);
    }
    EXPECT_EQ(NearestLevel(64, Levels7, 7), 1);
    EXPECT_EQ(NearestLevel(18, Levels8, 8), 0);
    EXPECT_EQ(LevelTables::instance().levels7[64], 1);
    EXPECT_EQ(LevelTables::instance().levels8[18], 0);
    EXPECT_EQ(LevelTables::instance().levels6[255], 5);
    // With four levels 0, 85, 170 and 255, value 128 is 43 from 85 and 42 from 170, so it takes
    // level 2.
    EXPECT_EQ(LevelTables::instance().levels4[128], 2);
}

TEST(Reduce, TripelPatternStartsAtTheBottomRow)
{
    // Indices 0..63 are red shades, 64..127 green and 128..191 blue. Gray 128 becomes 128 / 4 = 32
    // within each band.
    const IndexedImage r = reduce8(picture(3, 3, [](int, int) { return qRgb(128, 128, 128); }), TripelReduce);
    // Bottom row (stored first): red, green, blue; the top row is stored third.
    EXPECT_EQ(r.pixels.pixelIndex(0, 2), 32);
    EXPECT_EQ(r.pixels.pixelIndex(1, 2), 64 + 32);
    EXPECT_EQ(r.pixels.pixelIndex(2, 2), 128 + 32);
    // Each row up starts one step later in the red, green, blue cycle: row 1 starts with green and
    // row 0 with blue.
    EXPECT_EQ(r.pixels.pixelIndex(0, 0), 128 + 32);
    EXPECT_EQ(r.pixels.pixelIndex(0, 1), 64 + 32);
    // Band entry k shows 4 * k in its own channel only, so 63 gives 252, 64 + 10 gives green 40
    // and 128 + 1 gives blue 4. Entries past the bands are black.
    EXPECT_EQ(r.pixels.color(63), qRgb(252, 0, 0));
    EXPECT_EQ(r.pixels.color(64 + 10), qRgb(0, 40, 0));
    EXPECT_EQ(r.pixels.color(128 + 1), qRgb(0, 0, 4));
    EXPECT_EQ(r.pixels.color(200), qRgb(0, 0, 0));
}

TEST(Reduce, GrayWeights)
{
    const QRgb in[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(10, 20, 30)};
    // The weights are 77, 150 and 29, then a shift right by 8. Red gives 255 * 77 >> 8 = 76, and
    // (10, 20, 30) gives (770 + 3000 + 870) >> 8 = 18. The index equals the gray level.
    const int expected[4] = {76, 149, 28, 18};
    const IndexedImage r = reduce8(picture(4, 1, [&](int x, int) { return in[x]; }), GrayReduce);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(r.pixels.pixelIndex(x, 0), expected[x]);
        EXPECT_EQ(shown(r, x, 0), qRgb(expected[x], expected[x], expected[x]));
    }
}

TEST(Reduce, EightBitPictureKeepsItsPaletteUnlessGrayed)
{
    QImage img(4, 2, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 40; ++i)
        table.append(qRgb(i * 6, 255 - i, 7));
    img.setColorTable(table);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, y, uint(x * 9 + y));
    // Method numbers 0..4 must all leave both the palette and the indices as they were.
    for (int method = 0; method <= 4; ++method) {
        const IndexedImage r = reduce8(img, method);
        EXPECT_EQ(r.pixels.colorTable(), table) << method;
        EXPECT_EQ(r.pixels.pixelIndex(3, 1), 28);
    }
    const IndexedImage gray = reduce8(img, GrayReduce);
    // Entry 28 is (168, 227, 7), so v = (12936 + 34050 + 203) >> 8 = 184.
    const int v = (28 * 6 * 77 + (255 - 28) * 150 + 7 * 29) >> 8;
    EXPECT_EQ(gray.pixels.pixelIndex(3, 1), v);
}

TEST(Reduce, OtherDepthsAndBadPictures)
{
    const QImage img = picture(4, 4, [](int x, int) { return x < 2 ? qRgb(250, 10, 10) : qRgb(250, 250, 250); });
    // 16-bit and 15-bit targets are refused with DepthNotImplemented. A null QImage raises a
    // GifError carrying the message checked below.
    EXPECT_THROW(ReduceBitmapToStream(img, BitmapFormat::Bits16, 0), DepthNotImplemented);
    EXPECT_THROW(ReduceBitmapToStream(img, BitmapFormat::Bits15, 0), DepthNotImplemented);
    try {
        ReduceBitmapToStream(QImage(), BitmapFormat::Bits8, 0);
        ADD_FAILURE() << "no error";
    } catch (const GifError& e) {
        EXPECT_STREQ(e.what(), "Bitmap image is not valid");
    }

    // With at most 16 colours the result is 4 bits, and near-red and near-white pixels show as
    // pure red and pure white.
    const IndexedImage vga = ReduceBitmapColors(img, 16, 0);
    EXPECT_EQ(vga.bitsPerPixel, 4);
    EXPECT_EQ(vga.pixels.color(vga.pixels.pixelIndex(0, 0)), qRgb(255, 0, 0));
    EXPECT_EQ(vga.pixels.color(vga.pixels.pixelIndex(3, 0)), qRgb(255, 255, 255));

    const IndexedImage mono = ReduceBitmapColors(img, 2, 0);
    EXPECT_EQ(mono.bitsPerPixel, 1);
    EXPECT_LE(mono.pixels.colorCount(), 2);
    EXPECT_NE(mono.pixels.pixelIndex(0, 0), mono.pixels.pixelIndex(3, 3));

    // A count of 1000 selects 24 bits. With 6-6-6 truncation a count of 200 still uses all 216
    // cube entries.
    EXPECT_EQ(ReduceBitmapColors(img, 1000, 0).bitsPerPixel, 24);
    EXPECT_EQ(ReduceBitmapColors(img, 200, Truncate666Reduce).colorsUsed, 216);
}
