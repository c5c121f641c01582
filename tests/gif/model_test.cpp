/*
 * Exercises the GifImage model through its public methods: its defaults, how the GIF version
 * rises, frame selection and ordering, screen size, data shared between copies, lazy decoding and
 * aborts, transparency, colour reduction, grayscale, delay and size limits, clipboard payloads,
 * drawing and saving files. Each test builds its own Fixture, or writes a file by hand with
 * GifBytes and reads it with ReadGIFStream. Errors are checked by their exact message text,
 * captured by errorOf, so rewording a message in the model breaks these tests.
 */
#include "gifweave/gif/giferror.h"
#include "gifweave/gif/gifimage.h"
#include "gifweave/gif/gifstream.h"
#include "tests/gif/gifbytes.h"
#include "tests/support/kit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMimeData>
#include <QPainter>

#include <functional>
#include <string>

namespace {

// Fills an RGB32 picture with a pattern set by position and seed, so different seeds give
// different frames; the & 255 wraps each channel into 0..255, e.g. x = 10 and seed 0 give red 370
// & 255 = 114.
QImage truecolour(int w, int h, int seed = 0)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 37 + seed) & 255, (y * 11 + seed) & 255, (x * y) & 255));
    return img;
}

// Cycles through the table along diagonals: pixel (x, y) gets index (x + y) mod the table size, so
// every entry is used once w + h - 1 reaches the table size; an empty table would divide by zero.
QImage indexed(int w, int h, const QList<QRgb>& table)
{
    QImage img(w, h, QImage::Format_Indexed8);
    img.setColorTable(table);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, uint((x + y) % table.size()));
    return img;
}

const QList<QRgb> Four = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};

// Writes an 8x6 file with a four-entry global table and two full-screen frames whose noise is
// seeded by the frame index, so the two frames differ.
QByteArray twoFrameFile()
{
    GifBytes g;
    g.header().screen(8, 6, 2).table(Four, 4);
    for (int i = 0; i < 2; ++i)
        g.descriptor(0, 0, 8, 6, 0).data(lzwData(noise(8, 6, 2, unsigned(i)), 8, 6, 4));
    g.trailer();
    return g.bytes;
}

// Returns what() of any std::exception that fn throws, or "no error" if it returns normally;
// exceptions of other types pass through to the test.
std::string errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

// Member order matters: options is constructed before image, which is initialised from it, and
// tests change options after construction and expect later calls to see it.
struct Fixture {
    GifOptions options;
    GifImage image {options};
};

} // namespace

// An empty image repeats once, has no background colour, version 0 and no selected frame; saving
// and graying both report missing data, and its size cannot be set directly.
TEST(Model, NewImageDefaults)
{
    Fixture f;
    EXPECT_EQ(f.image.RepeatValue(), 1);
    EXPECT_EQ(f.image.BackColor(), clNone);
    EXPECT_EQ(f.image.VersionIndex(), 0);
    EXPECT_EQ(f.image.CurrentIndex(), -1);
    EXPECT_TRUE(f.image.IsEmpty());
    EXPECT_EQ(f.image.ScreenW(), 0);
    EXPECT_EQ(errorOf([&] { f.image.SaveToData(); }), "No GIF Data to write");
    EXPECT_EQ(errorOf([&] { f.image.ToGrayscale(true); }), "No GIF Data to write");
    EXPECT_EQ(errorOf([&] { f.image.SetWidth(5); }), "Cannot change the Size of a GIF image");
    EXPECT_EQ(errorOf([&] { f.image.SetHeight(5); }), "Cannot change the Size of a GIF image");
}

TEST(Model, VersionOnlyRises)
{
    Fixture f;
    GifImage& img = f.image;
    struct Step {
        const char* what;
        std::function<void()> apply;
        int version;
    };
    // The steps run on one image, so each expected version depends on the steps before it: a
    // second frame raises it to 2, and removing that frame does not bring it back to 1.
    const Step steps[] = {
        {"first frame", [&] { img.AddGraphic(truecolour(4, 4)); }, 1},
        {"zero delay", [&] { img.FrameAt(0)->SetDelayMs(0); }, 1},
        {"second frame", [&] { img.AddGraphic(truecolour(4, 4, 5)); }, 2},
        {"back to one frame", [&] { img.RemoveFrame(1); }, 2},
    };
    for (const Step& s : steps) {
        s.apply();
        EXPECT_EQ(img.VersionIndex(), s.version) << s.what;
    }

    struct Setter {
        const char* what;
        std::function<void(GifFrame&)> set;
        std::function<void(GifFrame&)> unset;
    };
    // Each setter is expected to lift a one-frame image from version 1 to 2, and restoring the
    // default value must leave it at 2.
    const Setter setters[] = {
        {"delay", [](GifFrame& fr) { fr.SetDelayMs(100); }, [](GifFrame& fr) { fr.SetDelayMs(0); }},
        {"disposal", [](GifFrame& fr) { fr.SetDisposal(2); }, [](GifFrame& fr) { fr.SetDisposal(0); }},
        {"transparency", [](GifFrame& fr) { fr.SetTransColor(qRgb(1, 2, 3)); }, [](GifFrame& fr) { fr.SetTransColor(clNone); }},
    };
    for (const Setter& s : setters) {
        // A fresh fixture per setter, so a raise left by the previous setter cannot hide a setter
        // that fails to raise the version.
        Fixture g;
        g.image.AddGraphic(truecolour(4, 4));
        ASSERT_EQ(g.image.VersionIndex(), 1);
        s.set(*g.image.FrameAt(0));
        EXPECT_EQ(g.image.VersionIndex(), 2) << s.what;
        s.unset(*g.image.FrameAt(0));
        EXPECT_EQ(g.image.VersionIndex(), 2) << s.what << " never lowers the version";
    }

    // A frame comment read (and so created empty) is dropped and keeps 87a;
    // an image comment makes 89a.
    Fixture c;
    c.image.AddGraphic(truecolour(4, 4));
    EXPECT_TRUE(c.image.FrameAt(0)->CommentLines().isEmpty());
    EXPECT_TRUE(c.image.SaveToData().startsWith("GIF87a"));
    EXPECT_TRUE(c.image.FrameAt(0)->Extensions().empty());
    c.image.AssignCommentLines({"hello"});
    EXPECT_TRUE(c.image.SaveToData().startsWith("GIF89a"));
}

TEST(Model, SelectionRepeatAndFrameList)
{
    Fixture f;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.image.AddGraphic(truecolour(4, 4, i)), i);
    EXPECT_EQ(f.image.CurrentIndex(), 2);
    int changes = 0;
    f.image.OnChange = [&] { ++changes; };
    // An index past the end is ignored without notifying, while a negative one clears the
    // selection to -1 and fires OnChange once.
    f.image.SelectFrame(99);
    EXPECT_EQ(f.image.CurrentIndex(), 2);
    EXPECT_EQ(changes, 0) << "no change, no notification";
    f.image.SelectFrame(-5);
    EXPECT_EQ(f.image.CurrentIndex(), -1);
    EXPECT_EQ(changes, 1);
    // The repeat count is clamped, so 40000 is expected to read back as 30000.
    f.image.SetRepeatTimes(40000);
    EXPECT_EQ(f.image.RepeatValue(), 30000);

    GifFrame* first = f.image.FrameAt(0);
    // Moving a frame carries the same object to the new position and selects that position, even
    // though nothing was selected before.
    f.image.MoveFrame(0, 2);
    EXPECT_EQ(f.image.FrameAt(2), first);
    EXPECT_EQ(f.image.CurrentIndex(), 2);
    // Removing the selected last frame moves the selection to the new last frame, index 1.
    f.image.RemoveFrame(2);
    EXPECT_EQ(f.image.CurrentIndex(), 1) << "moved back when past the end";
    EXPECT_EQ(f.image.FrameCount(), 2);
    // An out-of-range index throws GifError rather than returning null.
    EXPECT_THROW(f.image.FrameAt(5), GifError);
}

TEST(Model, OriginGrowsTheScreenUntilFramesAreRecounted)
{
    Fixture f;
    f.image.AddGraphic(truecolour(10, 8));
    f.image.AddGraphic(truecolour(4, 4));
    EXPECT_EQ(f.image.ScreenW(), 10);
    f.image.EncodeFrames();
    // After encoding, moving a frame widens the screen to fit it: the 4-wide frame at x = 30 needs
    // 30 + 4 = 34 columns.
    f.image.FrameAt(1)->SetOrigin(QPoint(30, 2));
    EXPECT_EQ(f.image.ScreenW(), 34);
    f.image.FrameAt(1)->SetOrigin(QPoint(0, 0));
    EXPECT_EQ(f.image.ScreenW(), 34) << "moving back does not shrink it";
    // Saving recounts the screen from the frames, so it shrinks back to the widest frame, 10.
    f.image.SaveToData();
    EXPECT_EQ(f.image.ScreenW(), 10);
}

TEST(Model, CopiesShareFrameDataButNotTheComment)
{
    Fixture f;
    f.image.LoadFromData(twoFrameFile());
    f.image.AssignCommentLines({"shared?"});
    GifImage copy(f.options);
    copy.Assign(f.image);
    EXPECT_TRUE(copy.Equals(f.image));
    // Comparing addresses checks that the frame data is one shared object, not merely equal
    // content.
    EXPECT_EQ(&copy.FrameAt(1)->Data(), &f.image.FrameAt(1)->Data());

    // Graying the copy changes the shared table, so the original's first entry, red in Four, is
    // expected to come back gray.
    copy.ToGrayscale(true);
    const QRgb gray = f.image.FrameAt(0)->Data().FrameTable.Color(0);
    EXPECT_EQ(gray, GrayColor(qRgb(255, 0, 0))) << "the other image sees the grayed item";

    // Comment lines belong to each image, so changing the copy's comment makes the two unequal and
    // leaves the original's comment alone.
    copy.AssignCommentLines({"only mine"});
    EXPECT_FALSE(copy.Equals(f.image));
    EXPECT_EQ(f.image.CommentLines(), QByteArrayList({"shared?"}));
}

TEST(Model, FrameCopiedIntoANewImageBringsTheGlobalTable)
{
    Fixture f;
    f.image.LoadFromData(twoFrameFile());
    GifImage single(f.options);
    // The frame used the source's global table, so it is expected to receive a local table, and
    // the new image gets an equal but separate global table in its own header.
    single.Assign(*f.image.FrameAt(1));
    ASSERT_EQ(single.FrameCount(), 1);
    EXPECT_EQ(single.CurrentIndex(), 0);
    EXPECT_EQ(single.VersionIndex(), 1);
    EXPECT_TRUE(single.FrameAt(0)->HasLocalTable());
    EXPECT_EQ(single.Header().GlobalTable, f.image.Header().GlobalTable);
    EXPECT_NE(&single.Header(), &f.image.Header());
    EXPECT_EQ(&single.FrameAt(0)->Data(), &f.image.FrameAt(1)->Data());

    // Adding a GIF's frame to an animation shares its data: no re-encoding.
    Fixture g;
    g.image.AddGraphic(truecolour(3, 3));
    g.image.EncodeFrames();
    // Adding a whole image as a graphic puts its first frame after the existing one, sharing that
    // frame's data object.
    g.image.AddGraphic(f.image);
    EXPECT_EQ(&g.image.FrameAt(1)->Data(), &f.image.FrameAt(0)->Data());
}

TEST(Model, FramesDecodeLazilyAndOnce)
{
    Fixture f;
    int decodes = 0;
    // Stage 0 of OnProgress is counted as the start of one frame decode.
    f.image.OnProgress = [&](int stage, int, const QString&) { decodes += stage == 0; };
    // The false argument reads without decoding, so no decode has started yet.
    ReadGIFStream(f.image, twoFrameFile(), false);
    EXPECT_EQ(decodes, 0);
    // Asking for a frame's width decodes that frame; later calls on it reuse the result, so the
    // count stays at 1 until DecodeEveryFrame decodes the remaining frame 0.
    EXPECT_EQ(f.image.FrameAt(1)->FrameWidth(), 8);
    EXPECT_EQ(decodes, 1);
    f.image.FrameAt(1)->DecodedBitmap();
    f.image.FrameAt(1)->FrameHeight();
    EXPECT_EQ(decodes, 1);
    f.image.DecodeEveryFrame();
    EXPECT_EQ(decodes, 2);
}

TEST(Model, AbortWhileDecodingDropsThatFrameAndTheRest)
{
    GifBytes g;
    g.header().screen(8, 6, 2).table(Four, 4);
    for (int i = 0; i < 5; ++i)
        g.descriptor(0, 0, 8, 6, 0).data(lzwData(noise(8, 6, 2, unsigned(i)), 8, 6, 4));
    g.trailer();
    Fixture f;
    ReadGIFStream(f.image, g.bytes, false);
    int started = 0;
    // Throwing SilentAbort when the third decode starts keeps frames 0 and 1, drops frame 2 and
    // the two after it, and marks the image damaged and corrupt.
    f.image.OnProgress = [&](int stage, int, const QString&) {
        if (stage == 0 && ++started == 3)
            throw SilentAbort();
    };
    f.image.DecodeEveryFrame();
    EXPECT_EQ(f.image.FrameCount(), 2);
    EXPECT_TRUE(f.image.IsDamaged());
    EXPECT_TRUE(f.image.HasCorruption());
}

TEST(Model, TransparentPictureIsDrawnOverFuchsia)
{
    // The top row is fully transparent and the rest opaque blue; adding the picture turns the
    // transparent pixels into clFuchsia and makes that the frame's transparent colour.
    QImage argb(6, 4, QImage::Format_ARGB32);
    argb.fill(qRgba(0, 0, 200, 255));
    for (int x = 0; x < 6; ++x)
        argb.setPixel(x, 0, qRgba(0, 0, 0, 0));
    Fixture f;
    f.image.AddGraphic(argb);
    GifFrame& frame = *f.image.FrameAt(0);
    EXPECT_EQ(frame.TransColor(), clFuchsia);
    EXPECT_EQ(frame.DecodedBitmap().pixel(2, 0), clFuchsia);
    EXPECT_EQ(frame.DecodedBitmap().pixel(2, 2), qRgb(0, 0, 200));
    EXPECT_TRUE(f.image.Transparent());

    // After encoding, the formerly transparent pixels are expected to carry the frame's
    // transparent index in the indexed bitmap.
    f.image.EncodeFrames();
    const int index = frame.TransparentIndex();
    ASSERT_GE(index, 0);
    EXPECT_EQ(frame.DecodedBitmap().pixelIndex(3, 0), index);

    // An opaque picture with an alpha channel stays as it is.
    QImage opaque(3, 3, QImage::Format_ARGB32);
    opaque.fill(qRgba(9, 9, 9, 255));
    f.image.AddGraphic(opaque);
    EXPECT_EQ(f.image.FrameAt(1)->TransColor(), clNone);
}

TEST(Model, InsertedPicturesKeepOrReduceTheirColours)
{
    QList<QRgb> table;
    for (int i = 0; i < 20; ++i)
        table.append(qRgb(i * 10, 7, 255 - i));
    Fixture f;
    // Set after the image exists; the later AddGraphic of the truecolour picture is expected to
    // use reduction method 3.
    f.options.DefaultReductionMethod = 3;
    f.image.AddGraphic(indexed(9, 5, table));
    f.image.AddGraphic(truecolour(16, 16));
    f.image.EncodeFrames();
    const GifFrameData& kept = f.image.FrameAt(0)->Data();
    EXPECT_EQ(kept.PixelBits, 8);
    // The 20-colour indexed picture keeps its colours: the test expects 8 bits, a table padded to
    // 256 entries, and black from entry 20 on.
    EXPECT_EQ(kept.FrameTable.Count, 256);
    EXPECT_EQ(kept.FrameTable.Color(19), table[19]);
    EXPECT_EQ(kept.FrameTable.Color(20), qRgb(0, 0, 0));
    EXPECT_FALSE(f.image.FrameAt(0)->HasLocalTable()) << "the first encoded frame gives the global table";
    EXPECT_EQ(f.image.Header().GlobalTable, kept.FrameTable);

    GifFrame& reduced = *f.image.FrameAt(1);
    EXPECT_TRUE(reduced.HasLocalTable());
    // The test expects the reduced picture to get a local table whose entry 215 is white and entry
    // 216 mid gray.
    EXPECT_EQ(reduced.Data().FrameTable.Color(215), qRgb(255, 255, 255));
    EXPECT_EQ(reduced.Data().FrameTable.Color(216), qRgb(128, 128, 128));
    EXPECT_EQ(reduced.DecodedBitmap().format(), QImage::Format_Indexed8) << "shows the reduced colours";

    // A 16-colour picture is written with 4 bits; a 2-colour one with 1.
    Fixture small;
    small.image.AddGraphic(indexed(5, 5, Four));
    small.image.AddGraphic(indexed(5, 5, {qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    small.image.EncodeFrames();
    EXPECT_EQ(small.image.FrameAt(0)->Data().PixelBits, 4);
    // The first LZW byte is the minimum code size and must match PixelBits; GIF allows no code
    // size below 2, so the 1-bit frame starts with 2.
    EXPECT_EQ(uchar(small.image.FrameAt(0)->Data().LzwData[0]), 4);
    EXPECT_EQ(small.image.FrameAt(1)->Data().PixelBits, 1);
    EXPECT_EQ(uchar(small.image.FrameAt(1)->Data().LzwData[0]), 2);
}

TEST(Model, Grayscale)
{
    // A transparent colour missing from the table is cleared.
    Fixture f;
    f.image.LoadFromData(twoFrameFile());
    // Colour (1,1,1) is not in Four and so is cleared by graying, while green is in the table and
    // is grayed along with it; the background, expected to be entry 0, is grayed too.
    f.image.FrameAt(0)->SetTransColor(qRgb(1, 1, 1));
    f.image.FrameAt(1)->SetTransColor(qRgb(0, 255, 0));
    f.image.ToGrayscale(true);
    EXPECT_EQ(f.image.FrameAt(0)->TransColor(), clNone);
    EXPECT_EQ(f.image.FrameAt(1)->TransColor(), GrayColor(qRgb(0, 255, 0)));
    EXPECT_TRUE(f.image.FrameAt(1)->IsGray());
    EXPECT_EQ(f.image.BackColor(), GrayColor(Four[0]));

    // A new animation (no background colour) is saved gray too: its first
    // frame shows the global table.
    Fixture n;
    n.image.AddGraphic(truecolour(8, 8));
    n.image.EncodeFrames();
    ASSERT_FALSE(n.image.FrameAt(0)->HasLocalTable());
    n.image.ToGrayscale(true);
    Fixture back;
    back.image.LoadFromData(n.image.SaveToData());
    const QImage shown = back.image.FrameAt(0)->DecodedBitmap();
    // Every pixel of the reloaded frame must have equal red, green and blue.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const QRgb c = shown.pixel(x, y);
            EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
        }

    // A frame not yet encoded becomes an 8-bit gray bitmap.
    Fixture raw;
    raw.image.AddGraphic(truecolour(4, 4));
    // With false the frame has not been encoded, so it becomes a gray indexed bitmap and still
    // holds no LZW data.
    raw.image.ToGrayscale(false);
    EXPECT_TRUE(raw.image.FrameAt(0)->IsGray());
    EXPECT_EQ(raw.image.FrameAt(0)->DecodedBitmap().format(), QImage::Format_Indexed8);
    EXPECT_TRUE(raw.image.FrameAt(0)->Data().LzwData.isEmpty());
}

TEST(Model, DelaysUpTo32767HundredthsSurvive)
{
    Fixture f;
    f.image.AddGraphic(truecolour(4, 4));
    // 327670 ms is stored as 32767 hundredths of a second and reads back as the same number of
    // milliseconds.
    f.image.FrameAt(0)->SetDelayMs(32767 * 10);
    Fixture back;
    back.image.LoadFromData(f.image.SaveToData());
    EXPECT_EQ(back.image.FrameAt(0)->Delay(), 32767);
    EXPECT_EQ(back.image.FrameAt(0)->DelayMs(), 327670u);
}

TEST(Model, ScreenBeyondSixteenBitsIsRefusedWhenWriting)
{
    Fixture f;
    f.image.AddGraphic(truecolour(60000, 1));
    f.image.EncodeFrames();
    // The 60000-wide frame at x = 30000 needs a 90000-column screen, more than a 16-bit field
    // holds, so saving must fail.
    f.image.FrameAt(0)->SetOrigin(QPoint(30000, 0));
    EXPECT_EQ(errorOf([&] { f.image.SaveToData(); }), "GIF image is too large");
}

TEST(Model, ClipboardPayload)
{
    Fixture f;
    f.image.LoadFromData(twoFrameFile());
    f.image.DecodeEveryFrame();
    QMimeData mime;
    f.image.SaveToMimeData(mime);
    ASSERT_TRUE(mime.hasFormat(GifClipboardFormat));
    ASSERT_TRUE(mime.hasImage());
    const QByteArray payload = mime.data(GifClipboardFormat);
    // The first two bytes, read little-endian, must equal the payload size minus 4, the length of
    // the data that follows the 4-byte prefix.
    EXPECT_EQ(quint32(uchar(payload[0]) | uchar(payload[1]) << 8), quint32(payload.size() - 4));
    EXPECT_TRUE(GifImage::CanPaste(&mime));

    Fixture pasted;
    // Pasting selects frame 0, takes its bitmap from the clipboard image and leaves the other
    // frames undecoded.
    pasted.image.LoadFromMimeData(mime);
    EXPECT_EQ(pasted.image.FrameCount(), 2);
    EXPECT_EQ(pasted.image.CurrentIndex(), 0);
    EXPECT_TRUE(pasted.image.FrameAt(0)->HasBitmap()) << "frame 0 shows the clipboard's bitmap";
    EXPECT_FALSE(pasted.image.FrameAt(1)->HasBitmap()) << "no other frame is decoded";

    // A length that promises more than is there.
    QMimeData bogus;
    QByteArray bad = payload;
    // Setting byte 3 makes the stated length far exceed the bytes present, which must end in a
    // read error.
    bad[3] = '\x7F';
    bogus.setData(GifClipboardFormat, bad);
    EXPECT_EQ(errorOf([&] { pasted.image.LoadFromMimeData(bogus); }), "Stream read error");

    // A bitmap alone becomes one frame.
    QMimeData bitmap;
    bitmap.setImageData(truecolour(5, 5));
    Fixture one;
    one.image.LoadFromMimeData(bitmap);
    EXPECT_EQ(one.image.FrameCount(), 1);
    EXPECT_EQ(one.image.Width(), 5);
}

TEST(Model, DrawingLeavesTheTransparentColourOut)
{
    Fixture f;
    f.image.AddGraphic(indexed(4, 1, Four));
    // Pixel x of the one-row picture has index x mod 4, so only pixel 1 uses Four[1] and is left
    // out when drawing, keeping the canvas colour there.
    f.image.FrameAt(0)->SetTransColor(Four[1]);
    QImage canvas(4, 1, QImage::Format_RGB32);
    canvas.fill(qRgb(9, 9, 9));
    QPainter painter(&canvas);
    f.image.Draw(painter, QRect(0, 0, 4, 1));
    painter.end();
    EXPECT_EQ(canvas.pixel(0, 0), Four[0]);
    EXPECT_EQ(canvas.pixel(1, 0), qRgb(9, 9, 9));
    EXPECT_EQ(canvas.pixel(2, 0), Four[2]);
}

TEST(Model, FilesAreWrittenWholeOrNotAtAll)
{
    Fixture f;
    f.image.LoadFromData(twoFrameFile());
    const QString path = Kit::tempDir() + "/saved.gif";
    f.image.SaveToFile(path);
    Fixture back;
    back.image.LoadFromFile(path);
    EXPECT_EQ(back.image.FrameCount(), 2);

    // A failed save reports itself and leaves the old file as it was.
    const QString blocked = Kit::tempDir() + "/missing-folder/saved.gif";
    // Saving into a missing folder throws and must leave no file behind.
    EXPECT_THROW(f.image.SaveToFile(blocked), GifError);
    EXPECT_FALSE(QFile::exists(blocked));
    Fixture empty;
    // A failed save of an empty image over an existing file must leave that file loadable, still
    // with two frames.
    EXPECT_THROW(empty.image.SaveToFile(path), GifError);
    back.image.LoadFromFile(path);
    EXPECT_EQ(back.image.FrameCount(), 2);
    EXPECT_THROW(back.image.LoadFromFile(Kit::tempDir() + "/nothing.gif"), GifError);
}

TEST(Model, FramesOfEveryWidthDecodeDrawAndEncodeAgain)
{
    // Widths 1, 3 and 7 keep their rows unpadded; 8 and interlaced ones do not.
    struct Case {
        int w, h;
        bool interlaced;
    };
    // 0x40 is the interlace flag in the GIF image descriptor; each case checks decoding, drawing
    // and re-encoding for one size.
    for (const Case c : {Case {1, 9, false}, Case {3, 5, false}, Case {7, 4, false}, Case {8, 3, false}, Case {7, 9, true}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.interlaced ? " interlaced" : ""));
        const std::vector<uint8_t> px = noise(c.w, c.h, 2, unsigned(c.w * 7 + c.h));
        QByteArray data;
        // Pixels are passed tightly packed, with the stride equal to the width, as noise produces
        // them.
        EncodeLZW(data, {px.data(), c.w, c.w, c.h, 2}, c.interlaced, {});
        GifBytes g;
        g.header().screen(c.w, c.h, 2).table(Four, 4).descriptor(0, 0, c.w, c.h, c.interlaced ? 0x40 : 0).data(data).trailer();
        Fixture f;
        // The true argument decodes while reading, so the bitmap is ready when requested.
        ReadGIFStream(f.image, g.bytes, true);
        const QImage& bitmap = f.image.FrameAt(0)->DecodedBitmap();
        QImage drawn(c.w, c.h, QImage::Format_ARGB32);
        drawn.fill(0);
        {
            QPainter painter(&drawn);
            f.image.FrameAt(0)->DrawScaled(painter, drawn.rect(), false);
        }
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const uint8_t index = px[size_t(y * c.w + x)];
                // Each decoded index must match the source noise, and each drawn pixel must show
                // that index's colour in Four.
                ASSERT_EQ(bitmap.pixelIndex(x, y), index) << x << "," << y;
                ASSERT_EQ(drawn.pixel(x, y), Four[index]) << x << "," << y;
            }
        // Encoded again from the decoded rows, written and read back.
        f.image.FrameAt(0)->DropImageData();
        Fixture back;
        ReadGIFStream(back.image, f.image.SaveToData(), true);
        // Both sides are converted to ARGB32 so that the pictures are compared by colour.
        EXPECT_EQ(back.image.FrameAt(0)->DecodedBitmap().convertToFormat(QImage::Format_ARGB32),
                  bitmap.convertToFormat(QImage::Format_ARGB32));
    }
}
