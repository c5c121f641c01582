#include "gifweave/gif/giferror.h"
#include "gifweave/gif/giflzw.h"
#include "tests/gif/gifbytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Decoded {
    std::vector<uint8_t> pixels;
    bool damaged = false;
};

Decoded decode(const QByteArray& data, int w, int h, int pixelBits = 8, bool interlaced = false, bool tolerant = true,
               const GifProgress& progress = {})
{
    Decoded d;
    d.pixels.assign(size_t(w) * size_t(h), 0);
    d.damaged = DecodeLZW(data, {d.pixels.data(), w, w, h}, interlaced, pixelBits, tolerant, progress);
    // With room after the picture the decoder copies in whole words: the
    // same pixels.
    std::vector<uint8_t> roomy(d.pixels.size() + LzwTargetSlack, 0);
    const bool damaged = DecodeLZW(data, {roomy.data(), w, w, h, LzwTargetSlack}, interlaced, pixelBits, tolerant, {});
    EXPECT_EQ(damaged, d.damaged);
    EXPECT_TRUE(std::equal(d.pixels.begin(), d.pixels.end(), roomy.begin())) << "word copies change pixels";
    return d;
}

std::string decodeError(const QByteArray& data, int w, int h, bool tolerant)
{
    try {
        decode(data, w, h, 8, false, tolerant);
    } catch (const GifError& e) {
        return e.what();
    }
    return "no error";
}

// Standard interlace order, written out independently of the decoder.
std::vector<int> referenceInterlace(int height)
{
    std::vector<int> rows;
    const int start[4] = {0, 4, 2, 1};
    const int step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int r = start[pass]; r < height; r += step[pass])
            rows.push_back(r);
    return rows;
}

std::vector<int> sizesOfCodes(const QByteArray& data)
{
    // Code sizes the decoder's rules give; only used to tell where a clear resets them.
    std::vector<int> codes = unpackCodes(data);
    return codes;
}

} // namespace

TEST(Lzw, EncoderStartsWithClearEndsWithEndCodeInFullSubBlocks)
{
    struct Case {
        int bits;
        int minimumCodeSize;
    };
    for (const Case c : {Case {1, 2}, Case {4, 4}, Case {8, 8}}) {
        SCOPED_TRACE(c.bits);
        const int w = 300, h = 40;
        const QByteArray data = lzwData(noise(w, h, c.bits, 7u + unsigned(c.bits)), w, h, c.bits);
        ASSERT_EQ(uchar(data[0]), c.minimumCodeSize);
        const std::vector<int> codes = unpackCodes(data);
        ASSERT_GE(codes.size(), 3u);
        EXPECT_EQ(codes.front(), 1 << c.minimumCodeSize);
        EXPECT_EQ(codes.back(), (1 << c.minimumCodeSize) + 1);
        for (int code : codes)
            EXPECT_LE(code, 4094);
        // Every sub-block but the last is full; a 0 terminator closes the data.
        qsizetype i = 1;
        std::vector<int> lengths;
        while (uchar(data[i]) != 0) {
            lengths.push_back(uchar(data[i]));
            i += 1 + uchar(data[i]);
        }
        EXPECT_EQ(i, data.size() - 1);
        ASSERT_GE(lengths.size(), 2u);
        for (size_t k = 0; k + 1 < lengths.size(); ++k)
            EXPECT_EQ(lengths[k], 255);
        EXPECT_GT(lengths.back(), 0);
        EXPECT_EQ(decode(data, w, h, c.bits).pixels, noise(w, h, c.bits, 7u + unsigned(c.bits)));
    }
}

TEST(Lzw, OneBitPictureUsesThreeBitCodesFromClearFourAndEndFive)
{
    const std::vector<uint8_t> px = {1, 0, 1, 1};
    const QByteArray data = lzwData(px, 4, 1, 1);
    const std::vector<int> codes = unpackCodes(data);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), 4);
    EXPECT_EQ(codes.back(), 5);
    // clear(3 bits) + first pixel code 1 (3 bits): 100 then 001, low bits first.
    EXPECT_EQ(uchar(data[2]) & 0x3F, 0x0C);
}

TEST(Lzw, TableResetAtCode4094ReturnsToTheInitialCodeSize)
{
    const int w = 512, h = 512;
    const std::vector<uint8_t> px = noise(w, h, 8, 42);
    const QByteArray data = lzwData(px, w, h, 8);
    const std::vector<int> codes = sizesOfCodes(data);
    // unpackCodes follows the standard rules, so reading every code back in
    // step proves the encoder returned to 9 bits after each clear.
    int clears = 0;
    for (size_t i = 1; i + 1 < codes.size(); ++i)
        if (codes[i] == 256)
            ++clears;
    EXPECT_GT(clears, 10);
    EXPECT_EQ(codes.back(), 257);
    EXPECT_EQ(decode(data, w, h).pixels, px);
}

TEST(Lzw, RoundTripAtEveryDepthAndShape)
{
    struct Case {
        int w, h, bits;
        bool interlaced;
    };
    const Case cases[] = {{1, 1, 1, false}, {7, 3, 1, false}, {64, 64, 4, false}, {33, 17, 4, true}, {1000, 3, 8, false}, {5, 9, 8, true}, {256, 256, 8, false}, {3, 300, 1, true},
                          // Data of several hundred kilobytes: codes run across the reader's windows.
                          {700, 500, 8, false},
                          {600, 500, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.bits << (c.interlaced ? " interlaced" : ""));
        const std::vector<uint8_t> px = noise(c.w, c.h, c.bits, unsigned(c.w * 31 + c.h));
        QByteArray data;
        EncodeLZW(data, {px.data(), c.w, c.w, c.h, c.bits}, c.interlaced, {});
        const Decoded d = decode(data, c.w, c.h, c.bits, c.interlaced);
        EXPECT_FALSE(d.damaged);
        EXPECT_EQ(d.pixels, px);
    }
}

TEST(Lzw, DecoderWritesNothingOutsideThePicture)
{
    // Rows packed tightly (written in place) and rows with padding (written
    // through a scratch run): neither touches a byte past a row or the end.
    // Word copies given slack stay inside it.
    struct Case {
        int pad;
        qsizetype slack;
        bool interlaced;
    };
    for (const Case c : {Case {0, 0, false}, Case {3, 0, false}, Case {0, LzwTargetSlack, false}, Case {0, LzwTargetSlack, true},
                         Case {3, LzwTargetSlack, true}}) {
        SCOPED_TRACE(testing::Message() << "pad " << c.pad << " slack " << c.slack << (c.interlaced ? " interlaced" : ""));
        const int w = 64, h = 40;
        const qsizetype stride = w + c.pad;
        std::vector<uint8_t> px(size_t(w) * h);
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = uint8_t((i / 7) % 3); // short repeated strings right up to the end
        std::vector<uint8_t> buffer(size_t(stride) * h + 64, 0xAA);
        QByteArray data;
        EncodeLZW(data, {px.data(), w, w, h, 8}, c.interlaced, {});
        DecodeLZW(data, {buffer.data(), stride, w, h, c.slack}, c.interlaced, 8, true, {});
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(buffer[size_t(y * stride + x)], px[size_t(y * w + x)]);
            for (int x = w; x < stride; ++x)
                EXPECT_EQ(buffer[size_t(y * stride + x)], 0xAA);
        }
        for (size_t i = size_t(stride) * h + size_t(c.pad ? 0 : c.slack); i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], 0xAA);
    }
}

TEST(Lzw, LongRunsOfOneColourRoundTrip)
{
    // Long strings exercise the direct row writes and the wrap into the next row.
    const int w = 97, h = 211;
    std::vector<uint8_t> px(size_t(w) * h, 3);
    for (size_t i = 5000; i < 5100; ++i)
        px[i] = uint8_t(i % 5);
    const Decoded d = decode(lzwData(px, w, h, 8), w, h);
    EXPECT_EQ(d.pixels, px);
}

TEST(Lzw, InterlacedRowsComeInTheStandardOrder)
{
    for (int h : {1, 2, 3, 4, 5, 8, 9, 17}) {
        SCOPED_TRACE(h);
        const std::vector<int> order = referenceInterlace(h);
        ASSERT_EQ(int(order.size()), h);
        int pass = 0;
        int row = 0;
        std::vector<int> walked;
        while (row < h) {
            walked.push_back(row);
            row = NextInterlacedRow(row, h, pass);
        }
        EXPECT_EQ(walked, order);

        // Data stored in interlace order decodes into the picture's rows.
        const int w = 6;
        std::vector<uint8_t> picture(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture[size_t(y * w + x)] = uint8_t(y * 10 + x);
        std::vector<uint8_t> stored;
        for (int y : order)
            stored.insert(stored.end(), picture.begin() + y * w, picture.begin() + (y + 1) * w);
        const Decoded d = decode(lzwData(stored, w, h, 8), w, h, 8, true);
        EXPECT_EQ(d.pixels, picture);
    }
}

TEST(Lzw, HandMadeCodeStreams)
{
    struct Case {
        const char* what;
        int m;
        int pixelBits;
        std::vector<int> codes;
        int w;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        // KwKwK: code 6 is the next free code: previous string plus its first pixel.
        {"KwKwK", 2, 2, {4, 0, 6, 5}, 3, {0, 0, 0}},
        {"KwKwK after a longer string", 2, 2, {4, 1, 2, 6, 8, 5}, 7, {1, 2, 1, 2, 1, 2, 1}},
        // No initial clear: the first code is written and adds no entry.
        {"no initial clear", 2, 2, {1, 2, 6, 5}, 4, {1, 2, 1, 2}},
        // Minimum code size 2 in a frame with a 256-colour table: code 6 is a string, not a pixel.
        {"code size 2 with 8-bit table", 2, 8, {4, 1, 2, 6, 5}, 4, {1, 2, 1, 2}},
        // Repeated clears are skipped; an end code right after a clear ends the frame.
        {"repeated clears", 2, 2, {4, 4, 4, 3, 5}, 1, {3}},
        {"end code after clear", 2, 2, {4, 3, 4, 5, 1}, 2, {3, 0}},
        // The last row ends the frame without an end code.
        {"no end code", 2, 2, {4, 1, 1, 1}, 3, {1, 1, 1}},
        // An end code long before the last pixel: what a copied string
        // would have carried past its end stays zero.
        {"early end after a string", 8, 8, {256, 1, 2, 3, 258, 257}, 12, {1, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded d = decode(packCodes(c.m, c.codes), c.w, 1, c.pixelBits);
        EXPECT_FALSE(d.damaged);
        EXPECT_EQ(d.pixels, c.expected);
    }
}

TEST(Lzw, FullTableKeepsTwelveBitCodesAndAddsNoEntries)
{
    // m = 2: entries 6..4095 fill after 4091 codes without a clear.
    std::vector<int> codes = {4};
    std::vector<uint8_t> expected;
    for (int i = 0; i < 4091; ++i) {
        codes.push_back(i % 4);
        expected.push_back(uint8_t(i % 4));
    }
    // Entry k holds literal (k-6) followed by literal (k-5).
    codes.push_back(4095);
    expected.push_back(uint8_t(4089 % 4));
    expected.push_back(uint8_t(4090 % 4));
    codes.push_back(6);
    expected.push_back(0);
    expected.push_back(1);
    codes.push_back(3);
    expected.push_back(3);
    codes.push_back(5);
    const int w = int(expected.size());
    const Decoded d = decode(packCodes(2, codes), w, 1, 2);
    EXPECT_FALSE(d.damaged);
    EXPECT_EQ(d.pixels, expected);
}

TEST(Lzw, BadCodeSizeAndEndlessChainsToleratedOrRefused)
{
    std::vector<int> codes = {4, 1, 2, 6};
    codes.insert(codes.end(), 100, 3);
    codes.push_back(5);
    const QByteArray size1 = packCodes(2, codes).replace(0, 1, QByteArray(1, '\x01'));
    const QByteArray size10 = packCodes(2, codes).replace(0, 1, QByteArray(1, '\x0A'));
    // A code chain that refers to itself: code 12 ends up as its own prefix.
    const QByteArray cycle = packCodes(3, {8, 0, 12, 12, 12, 12, 9});

    for (const QByteArray& data : {size1, size10}) {
        EXPECT_EQ(decodeError(data, 8, 8, false), "GIF code size not in range 2 to 9");
        const Decoded d = decode(data, 8, 8, 8, false, true);
        EXPECT_TRUE(d.damaged);
        int nonZero = 0;
        for (uint8_t p : d.pixels)
            nonZero += p != 0;
        EXPECT_LE(nonZero, 1) << "at most the first pixel after a clear";
    }
    EXPECT_EQ(decodeError(cycle, 64, 64, false), "GIF encoded data is corrupt");
    EXPECT_TRUE(decode(cycle, 64, 64, 3, false, true).damaged);
}

TEST(Lzw, TruncatedDataFailsInBothModes)
{
    const int w = 64, h = 64;
    const QByteArray full = lzwData(noise(w, h, 8, 3), w, h, 8);
    // Whole sub-blocks only, but too few codes for the picture.
    QByteArray fewer = full.left(1 + 256 * 2);
    fewer.append('\0');
    // A length byte promising more than is there.
    const QByteArray shortBlock = full.left(1 + 256 + 100);
    const QByteArray codeSizeOnly = full.left(1);
    for (const QByteArray& data : {fewer, shortBlock, codeSizeOnly, QByteArray()}) {
        EXPECT_EQ(decodeError(data, w, h, true), "Stream read error");
        EXPECT_EQ(decodeError(data, w, h, false), "Stream read error");
    }
    // Cut far beyond the first window of bytes, inside a sub-block.
    const int bw = 600, bh = 400;
    const QByteArray big = lzwData(noise(bw, bh, 8, 4), bw, bh, 8);
    ASSERT_GT(big.size(), 200000);
    const QByteArray cut = big.left(1 + 256 * 600 + 77);
    for (bool tolerant : {true, false}) {
        try {
            decode(cut, bw, bh, 8, false, tolerant);
            ADD_FAILURE() << "no error";
        } catch (const GifError& e) {
            EXPECT_STREQ(e.what(), "Stream read error");
        }
    }
}

TEST(Lzw, AbortReportsFailureAndReachesCaller)
{
    const int w = 200, h = 200;
    const std::vector<uint8_t> px = noise(w, h, 8, 11);
    const QByteArray data = lzwData(px, w, h, 8);
    for (bool encoding : {false, true}) {
        SCOPED_TRACE(encoding ? "encode" : "decode");
        std::vector<std::pair<int, int>> calls;
        QString lastMessage;
        const GifProgress progress = [&](int stage, int percent, const QString& message) {
            calls.emplace_back(stage, percent);
            lastMessage = message;
            if (stage == 1)
                throw SilentAbort();
        };
        bool aborted = false;
        try {
            if (encoding) {
                QByteArray out;
                EncodeLZW(out, {px.data(), w, w, h, 8}, false, progress);
            } else {
                decode(data, w, h, 8, false, true, progress);
            }
        } catch (const SilentAbort&) {
            aborted = true;
        }
        EXPECT_TRUE(aborted);
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0], std::make_pair(0, 0));
        EXPECT_EQ(calls[1].first, 1);
        EXPECT_EQ(calls[2], std::make_pair(2, 0));
        EXPECT_EQ(lastMessage, "Operation aborted");
    }
}

// The encoder keeps its table from frame to frame: whatever came before, a
// frame is written as it is in a thread that encodes it first.
TEST(Lzw, FramesEncodeAlikeWhateverWasEncodedBefore)
{
    struct Frame {
        int w, h, bits;
        unsigned seed;
    };
    const Frame frames[] = {{3, 3, 8, 1}, {4, 4, 4, 2}, {512, 512, 8, 3}, {3, 3, 8, 4}, {300, 40, 1, 5}, {4, 4, 8, 6}, {200, 200, 8, 7}, {3, 3, 8, 8}};
    const auto encode = [](const Frame& f, const GifProgress& progress = {}) {
        const std::vector<uint8_t> px = noise(f.w, f.h, f.bits, f.seed);
        QByteArray out;
        EncodeLZW(out, {px.data(), f.w, f.w, f.h, f.bits}, false, progress);
        return out;
    };
    std::vector<QByteArray> alone;
    for (const Frame& f : frames) {
        QByteArray out;
        std::thread([&] { out = encode(f); }).join();
        alone.push_back(out);
    }
    const Frame big {512, 512, 8, 9};
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        // Before each frame: an encode stopped halfway, and one with another
        // encode inside its progress handler.
        try {
            encode(big, [](int stage, int percent, const QString&) {
                if (stage == 1 && percent >= 50)
                    throw SilentAbort();
            });
            ADD_FAILURE() << "not stopped";
        } catch (const SilentAbort&) {
        }
        QByteArray inner;
        encode(big, [&](int stage, int percent, const QString&) {
            if (stage == 1 && percent == 30)
                inner = encode(frames[i]);
        });
        EXPECT_EQ(inner, alone[i]);
        EXPECT_EQ(encode(frames[i]), alone[i]);
        const Frame& f = frames[i];
        EXPECT_EQ(decode(alone[i], f.w, f.h, f.bits).pixels, noise(f.w, f.h, f.bits, f.seed));
    }
}

TEST(Lzw, ProgressRunsFromZeroToHundred)
{
    const int w = 100, h = 100;
    const std::vector<uint8_t> px = noise(w, h, 8, 5);
    std::vector<std::pair<int, int>> calls;
    const GifProgress progress = [&](int stage, int percent, const QString&) { calls.emplace_back(stage, percent); };
    decode(lzwData(px, w, h, 8), w, h, 8, false, true, progress);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), std::make_pair(0, 0));
    EXPECT_EQ(calls.back(), std::make_pair(2, 100));
    int last = 0;
    for (size_t i = 1; i + 1 < calls.size(); ++i) {
        EXPECT_EQ(calls[i].first, 1);
        EXPECT_GT(calls[i].second, last) << "reported only when the percentage changes";
        last = calls[i].second;
    }
}
