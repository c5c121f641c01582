/*
 * These tests check this library's GIF reading and writing against giflib, which acts as an
 * independent reference. Synthetic indexed pictures go through our encoder into giflib, and frames
 * written by giflib go through our decoder. A corpus of files is then read by both, and written
 * back by us and read by giflib. Each check compares palette indices or the compressed data, not
 * the colours drawn on screen. The last tests cover pictures inserted through PictureLoader and
 * how it treats a GIF that has another suffix.
 */
#include "gifweave/gif/gifimage.h"
#include "gifweave/gif/gifstream.h"
#include "gifweave/gif/pictureloader.h"
#include "tests/gif/gifbytes.h"
#include "tests/gif/giflib_oracle.h"
#include "tests/support/kit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Every corpus-driven test below reads its files from this directory under the source tree.
QString corpusDir()
{
    return Kit::sourceDir() + QStringLiteral("/tests/gif/corpus");
}

// The open failure is recorded with EXPECT rather than ASSERT, so the calling test keeps going
// with whatever readAll yields.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// The palette has 1 << bits entries, with entry i set to (i, 255 - i, i * 7 & 255); for example, i
// = 40 gives (40, 215, 24). Pixels are copied one scanline at a time because QImage pads each row
// to a 4-byte stride, so w = 301 has 304 bytes per row.
QImage indexedPicture(int w, int h, int bits, unsigned seed)
{
    const std::vector<uint8_t> px = noise(w, h, bits, seed);
    QImage img(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < (1 << bits); ++i)
        table.append(qRgb(i, 255 - i, (i * 7) & 255));
    img.setColorTable(table);
    for (int y = 0; y < h; ++y)
        std::copy(px.begin() + y * w, px.begin() + (y + 1) * w, img.scanLine(y));
    return img;
}

// Flattens the picture in row-major order, the same order noise produces, so the two vectors
// compare element by element.
std::vector<uint8_t> indicesOf(const QImage& img)
{
    std::vector<uint8_t> v;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            v.push_back(uint8_t(img.pixelIndex(x, y)));
    return v;
}

} // namespace

// With 8-bit noise on 512 x 512 pixels, the 4096-code LZW table fills many times over, which
// forces the encoder to emit clear codes. The seed is the width, so each case gets different
// noise.
TEST(Oracle, GiflibDecodesOurEncoderIncludingTableResets)
{
    struct Case {
        int w, h, bits;
    };
    for (const Case c : {Case {512, 512, 8}, Case {301, 77, 4}, Case {64, 300, 1}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.bits);
        const QImage picture = indexedPicture(c.w, c.h, c.bits, unsigned(c.w));
        GifOptions options;
        GifImage image(options);
        image.AddGraphic(picture);
        const OracleGif seen = giflibRead(image.SaveToData());
        ASSERT_TRUE(seen.error.isEmpty()) << seen.error.toStdString();
        ASSERT_EQ(seen.frames.size(), 1u);
        EXPECT_EQ(seen.frames[0].indices, indicesOf(picture));
    }
}

// All three frames fit inside the 320 x 240 screen. The third frame holds runs rather than noise,
// which gives the decoder long repeated strings to handle.
TEST(Oracle, OurDecoderReadsGiflibsEncoder)
{
    QList<QRgb> palette;
    for (int i = 0; i < 256; ++i)
        palette.append(qRgb(i, i / 2, 255 - i));
    std::vector<SpewFrame> frames;
    frames.push_back({320, 240, noise(320, 240, 8, 1)});
    frames.push_back({100, 50, noise(100, 50, 3, 2)});
    std::vector<uint8_t> runs(200 * 100);
    for (size_t i = 0; i < runs.size(); ++i)
        runs[i] = uint8_t((i / 97) % 5);
    frames.push_back({200, 100, runs});
    const QByteArray bytes = giflibSpew(320, 240, palette, frames);
    ASSERT_FALSE(bytes.isEmpty());
    const OracleGif ours = oursRead(bytes);
    ASSERT_TRUE(ours.error.isEmpty()) << ours.error.toStdString();
    ASSERT_EQ(ours.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(ours.frames[i].indices, frames[i].indices) << i;
}

TEST(Oracle, CorpusReadsAsGiflibReadsIt)
{
    const QStringList files = QDir(corpusDir()).entryList({"*.gif"}, QDir::Files, QDir::Name);
    // Requiring at least 20 files makes a missing or empty corpus fail instead of passing with no
    // files checked.
    ASSERT_GE(files.size(), 20);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = readFile(corpusDir() + "/" + name);
        const OracleGif expected = giflibRead(bytes);
        const OracleGif ours = oursRead(bytes);
        // compareGifs returns an empty string when the two readings agree, so any text it returns
        // is the failure message.
        EXPECT_EQ(compareGifs(expected, ours, true).toStdString(), "");
    }
}

// Each file is loaded, fully decoded and saved again. giflib must then see the same frames that
// our reader saw in the original file.
TEST(Oracle, CorpusWrittenBackUnchangedGivesGiflibTheSameFrames)
{
    const QStringList files = QDir(corpusDir()).entryList({"*.gif"}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = readFile(corpusDir() + "/" + name);
        GifOptions options;
        GifImage image(options);
        image.LoadFromData(bytes);
        // Decoding every frame first checks that holding decoded bitmaps does not make the writer
        // re-encode frames it has not changed.
        image.DecodeEveryFrame();
        const QByteArray written = image.SaveToData();

        OracleGif expected = oursRead(bytes);
        if (expected.frames.size() < 2)
            expected.loop = -1; // one frame is written without the looping block
        EXPECT_EQ(compareGifs(giflibRead(written), expected, true).toStdString(), "");

        // The image data is copied, not encoded again.
        GifImage again(options);
        again.LoadFromData(written);
        ASSERT_EQ(again.FrameCount(), image.FrameCount());
        for (int i = 0; i < image.FrameCount(); ++i)
            EXPECT_EQ(again.FrameAt(i)->Data().LzwData, image.FrameAt(i)->Data().LzwData) << i;
    }
}

TEST(Oracle, InsertedPicturesAreEncodedForGiflib)
{
    // The insert-* files cover several input formats, and at least six must exist so that every
    // path is exercised.
    const QStringList files = QDir(corpusDir()).entryList({"insert-*"}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 6);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        GifOptions options;
        PictureLoader::Picture picture = PictureLoader::load(corpusDir() + "/" + name, options);
        ASSERT_FALSE(picture.isEmpty());
        GifImage image(options);
        image.AddGraphic(picture.image);
        // EncodeFrames runs before FrameAt(0) is inspected, so the frame's table, size and
        // transparency have been settled by then.
        image.EncodeFrames();
        GifFrame& frame = *image.FrameAt(0);
        EXPECT_EQ(frame.Data().FrameSize, picture.image.size());
        if (name.endsWith("8bit.bmp")) {
            ASSERT_EQ(picture.image.format(), QImage::Format_Indexed8);
            for (int i = 0; i < picture.image.colorCount(); ++i)
                EXPECT_EQ(frame.Data().FrameTable.Color(i), picture.image.color(i) | 0xFF000000) << "palette kept";
        }
        if (name.endsWith(".png") || name.endsWith(".ico")) {
            // The test expects PNG and ICO inputs to get clFuchsia as their transparent colour.
            EXPECT_EQ(frame.TransColor(), clFuchsia);
        }

        const QByteArray written = image.SaveToData();
        const OracleGif seen = giflibRead(written);
        ASSERT_TRUE(seen.error.isEmpty()) << seen.error.toStdString();
        ASSERT_EQ(seen.frames.size(), 1u);
        // giflib's indices and transparent index must match what our own frame decodes to. This
        // proves the written file agrees with the in-memory frame.
        EXPECT_EQ(seen.frames[0].indices, indicesOf(frame.DecodedBitmap()));
        EXPECT_EQ(seen.frames[0].transparent, frame.TransparentIndex());
    }
}

TEST(Oracle, PictureLoaderNeverHandsAGifToQt)
{
    // A GIF under another name is not read by Qt's own GIF plugin.
    const QString copy = Kit::tempDir() + "/really-a-gif.png";
    ASSERT_TRUE(QFile::copy(corpusDir() + "/anim-global.gif", copy));
    // A GIF renamed with a png suffix is expected to throw from the one-argument load instead of
    // being decoded. The same file under its real name, loaded with options, yields a three-frame
    // gif.
    EXPECT_THROW(PictureLoader::load(copy), std::exception);
    GifOptions options;
    PictureLoader::Picture gif = PictureLoader::load(corpusDir() + "/anim-global.gif", options);
    ASSERT_TRUE(gif.gif);
    EXPECT_EQ(gif.gif->FrameCount(), 3);
    EXPECT_EQ(PictureLoader::gifFilter(), "CompuServe GIF Image (*.gif)");
    EXPECT_EQ(PictureLoader::suffixes().first(), "gif");
}
