/*
 * These tests cover the GIF stream reader and writer on byte sequences built with GifBytes. The
 * areas checked are the signature and version, the screen descriptor's packed byte, and
 * application, comment and graphic control extensions. Further tests cover truncation in tolerant
 * and strict modes, stray bytes, size limits, the written screen size, interlacing, byte-for-byte
 * copying of compressed data and pasting from the clipboard. start produces the common prefix: a 4
 * x 3 screen with a 4-entry global table. Read builds a GifImage from bytes in tolerant mode
 * unless told otherwise, and readError turns a thrown GifError into its message.
 */
#include "gifweave/gif/giferror.h"
#include "gifweave/gif/gifimage.h"
#include "gifweave/gif/gifstream.h"
#include "tests/gif/gifbytes.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QMimeData>

#include <string>

namespace {

// Four entries, so frame pixels are 2-bit indices.
const QList<QRgb> Four = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};

// Compresses 2-bit noise for a 4-colour table. The seed changes the content, not the size.
QByteArray frameData(int w, int h, unsigned seed = 1)
{
    return lzwData(noise(w, h, 2, seed), w, h, 4);
}

// GIF89a, 4 x 3 screen with a 4-colour global table.
GifBytes start(const char* signature = "GIF89a")
{
    GifBytes g;
    g.header(signature).screen(4, 3, 2).table(Four, 4);
    return g;
}

// Only GifError is caught, so any other exception fails the test. "no error" means the read
// returned normally.
std::string readError(const QByteArray& bytes, bool tolerant = true)
{
    GifOptions options;
    options.TolerateCorruptGIF = tolerant;
    GifImage image(options);
    try {
        ReadGIFStream(image, bytes, false);
    } catch (const GifError& e) {
        return e.what();
    }
    return "no error";
}

// options is declared before image, so it is already constructed when image is initialised from
// it. The tolerance flag is set in the body, before the read.
struct Read {
    GifOptions options;
    GifImage image {options};
    explicit Read(const QByteArray& bytes, bool tolerant = true)
    {
        options.TolerateCorruptGIF = tolerant;
        ReadGIFStream(image, bytes, false);
    }
    GifFrame& frame(int i) { return *image.FrameAt(i); }
};

// Header, screen descriptor and a 4-entry global table.
constexpr qsizetype FirstBlock = 6 + 7 + 12;

// 0x21 0xF9 0x04 opens a graphic control block. The four bytes that follow are the packed byte,
// the two-byte little-endian delay and the transparent index.
QByteArray frameGce(const QByteArray& written)
{
    const qsizetype at = written.indexOf("\x21\xF9\x04");
    return at < 0 ? QByteArray() : written.mid(at + 3, 4);
}

} // namespace

TEST(Stream, SignatureAndVersionIgnoreLetterCase)
{
    struct Case {
        const char* signature;
        int version; // 0: refused
    };
    // Letter case is ignored in both parts: 89a gives version 2 and 87a gives version 1. 88a is
    // refused, and so is any signature other than GIF.
    for (const Case c : {Case {"GIF89a", 2}, Case {"gif89A", 2}, Case {"GiF87a", 1}, Case {"GIF88a", 0}, Case {"XIF89a", 0}}) {
        SCOPED_TRACE(c.signature);
        const QByteArray bytes = start(c.signature).descriptor(0, 0, 4, 3, 0).data(frameData(4, 3)).trailer().bytes;
        if (c.version == 0) {
            EXPECT_EQ(readError(bytes), "Unknown GIF version");
        } else {
            Read r(bytes);
            EXPECT_EQ(r.image.VersionIndex(), c.version);
            EXPECT_EQ(r.image.FrameCount(), 1);
        }
    }
    // Data ending inside the signature or the version is a short read.
    for (const char* shortData : {"G", "GI", "GIF", "gif8", "GIF89"})
        EXPECT_EQ(readError(QByteArray(shortData)), "Stream read error") << shortData;
    // Four bytes are enough to see a bad signature, so this is a version error, while "GIF89" is
    // too short.
    EXPECT_EQ(readError(QByteArray("XIF8")), "Unknown GIF version");
    // Empty input reads as zero frames and throws nothing.
    Read empty {QByteArray()};
    EXPECT_EQ(empty.image.FrameCount(), 0);
}

TEST(Stream, ScreenDescriptorPackedAndAspectBytes)
{
    // Read: colour resolution 8 bits, sort flag set, 4-entry table, aspect 49.
    GifBytes g;
    g.header().screen(4, 3, 2, 1, 49);
    // Byte 10 is the packed field. 0xF9 sets the table flag, resolution bits 111 (8 bits), the
    // sort flag and size 001, which is a 2 ^ (1 + 1) = 4-entry table.
    g.bytes[10] = char(0xF9);
    g.table(Four, 4).descriptor(0, 0, 4, 3, 0).data(frameData(4, 3)).trailer();
    Read r(g.bytes);
    EXPECT_EQ(r.image.Header().AspectByte, 49);
    EXPECT_EQ(r.image.Header().ColorResBits, 8);
    EXPECT_EQ(r.image.Header().PixelBits, 2);
    // Written: the resolution field from the table's size, no sort flag, the aspect kept.
    const QByteArray out = WriteGIFStream(r.image, false);
    // 0x91 is the table flag, resolution 001 (2 bits, taken from the 4-entry table), no sort flag
    // and size 001.
    EXPECT_EQ(uint8_t(out[10]), 0x91);
    EXPECT_EQ(uint8_t(out[11]), 1); // background index
    EXPECT_EQ(uint8_t(out[12]), 49);

    // A picture made here: a 256-entry table, aspect 0.
    GifOptions options;
    GifImage made(options);
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    made.AddGraphic(picture);
    const QByteArray bytes = WriteGIFStream(made, false);
    // 0xF7 is the table flag, resolution 111, no sort flag and size 111, a 256-entry table.
    EXPECT_EQ(uint8_t(bytes[10]), 0xF7);
    EXPECT_EQ(uint8_t(bytes[12]), 0);

    // No global table: the packed byte is 0.
    GifBytes bare;
    // Descriptor packed byte 0x81 gives the frame a 4-entry local table in place of the global
    // one.
    bare.header().screen(4, 3, 0).descriptor(0, 0, 4, 3, 0x81).table(Four, 4).data(frameData(4, 3)).trailer();
    Read noGlobal(bare.bytes);
    EXPECT_EQ(uint8_t(WriteGIFStream(noGlobal.image, false)[10]), 0);
}

TEST(Stream, UnknownExtensionLabelIsNamedInHex)
{
    // The unknown label appears in the message as two lowercase hex digits.
    EXPECT_EQ(readError(start().raw(QByteArray("\x21\x99\x00", 3)).trailer().bytes), "Unrecognized extension block: 99");
    EXPECT_EQ(readError(start().raw(QByteArray("\x21\x0A\x00", 3)).trailer().bytes), "Unrecognized extension block: 0a");
}

TEST(Stream, LoopingBlock)
{
    struct Case {
        const char* what;
        const char* identifier;
        QByteArray subBlock;
        bool loops;
        int repeat;
    };
    // The repeat count is the little-endian pair after the leading 1, and 65535 is expected to be
    // clamped to 30000. A short sub-block, a first byte other than 1 or another identifier leaves
    // looping off with the repeat at 1.
    const Case cases[] = {
        {"forever", "NETSCAPE2.0", QByteArray("\x01\x00\x00", 3), true, 0},
        {"65535 is clamped", "NETSCAPE2.0", QByteArray("\x01\xFF\xFF", 3), true, 30000},
        {"ANIMEXTS", "ANIMEXTS1.0", QByteArray("\x01\x03\x00", 3), true, 3},
        {"short sub-block", "NETSCAPE2.0", QByteArray("\x01\x03", 2), false, 1},
        {"not starting with 1", "NETSCAPE2.0", QByteArray("\x02\x03\x00", 3), false, 1},
        {"other identifier", "XMP DataXMP", QByteArray("\x01\x03\x00", 3), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray data = frameData(4, 3);
        Read r(start().application(c.identifier, {c.subBlock}).descriptor(0, 0, 4, 3, 0).data(data).descriptor(0, 0, 4, 3, 0).data(data).trailer().bytes);
        EXPECT_EQ(r.image.LoopEnabled(), c.loops);
        EXPECT_EQ(r.image.RepeatValue(), c.repeat);
        EXPECT_EQ(r.image.FrameCount(), 2);
        EXPECT_TRUE(r.frame(0).Extensions().empty()) << "application blocks are not kept";
    }
}

TEST(Stream, LoopingBlockWrittenOnlyForAnimations)
{
    const QByteArray data = frameData(4, 3);
    Read r(start("GIF87a").descriptor(0, 0, 4, 3, 0).data(data).descriptor(0, 0, 4, 3, 0).data(data).trailer().bytes);
    r.image.SetLoopFlag(true);
    r.image.SetRepeatTimes(7);
    const QByteArray two = WriteGIFStream(r.image, false);
    EXPECT_TRUE(two.startsWith("GIF89a")) << "an extension block needs 89a";
    const qsizetype at = two.indexOf("NETSCAPE2.0");
    ASSERT_GT(at, 0);
    // The block is 21 FF 0B, the 11-byte identifier, then sub-block length 3, the 1, the repeat 7
    // as 07 00, and the terminator 00.
    EXPECT_EQ(two.mid(at - 3, 19), QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x07\x00\x00", 19));
    // With one frame left, the writer leaves out the looping block entirely.
    r.image.RemoveFrame(1);
    EXPECT_EQ(WriteGIFStream(r.image, false).indexOf("NETSCAPE"), -1);
}

TEST(Stream, Comments)
{
    const QByteArray data = frameData(4, 3);
    Read trailing(start().descriptor(0, 0, 4, 3, 0).data(data).comment({"first"}).comment({"sec", "ond"}).trailer().bytes);
    // Comments after the last frame belong to the image. Each sub-block becomes one line, and
    // consecutive comment blocks are separated by a "\r\n\r\n" entry.
    EXPECT_EQ(trailing.image.CommentLines(), QByteArrayList({"first", "\r\n\r\n", "sec", "ond"}));

    Read before(start().comment({"of the frame"}).descriptor(0, 0, 4, 3, 0).data(data).trailer().bytes);
    EXPECT_TRUE(before.image.CommentLines().isEmpty());
    // A comment before a frame is attached to that frame, not to the image.
    ASSERT_NE(before.frame(0).FindCommentLines(false), nullptr);
    EXPECT_EQ(*before.frame(0).FindCommentLines(false), QByteArrayList({"of the frame"}));

    // Written: empty lines skipped, a long line in sub-blocks of 255 bytes
    // and what is left, comment last.
    const QByteArray longLine(300, 'x');
    trailing.image.AssignCommentLines({"a", "", longLine});
    const QByteArray out = WriteGIFStream(trailing.image, false);
    // "a" becomes a sub-block of length 1 and the empty line disappears. The 300 x's split into
    // 255 (0xFF) plus 45 (0x2D), followed by terminator 0 and trailer 0x3B.
    const QByteArray expected = QByteArray("\x21\xFE\x01"
                                           "a"
                                           "\xFF",
                                           5)
        + longLine.left(255) + QByteArray("\x2D") + longLine.left(45) + QByteArray("\x00\x3B", 2);
    EXPECT_TRUE(out.endsWith(expected));
    Read again(out);
    // Reading back, each sub-block is its own line, so the long line comes back as two.
    EXPECT_EQ(again.image.CommentLines(), QByteArrayList({"a", longLine.left(255), longLine.left(45)}));
}

TEST(Stream, ControlExtensions)
{
    const QByteArray data = frameData(4, 3);
    // A control block before plain text belongs to the text, not to the next image.
    Read plain(start().gce(0x05 | (2 << 2), 40, 1).plainText().descriptor(0, 0, 4, 3, 0).data(data).trailer().bytes);
    EXPECT_EQ(plain.frame(0).Delay(), 0);
    EXPECT_EQ(plain.frame(0).TransColor(), clNone);
    EXPECT_EQ(plain.frame(0).Disposal(), 0);
    EXPECT_TRUE(plain.frame(0).Extensions().empty());

    // Two blocks: the larger delay, the last transparency and disposal.
    Read two(start().gce(0x01 | (1 << 2), 70, 2).gce(0x01 | (3 << 2), 20, 1).descriptor(0, 0, 4, 3, 0).data(data).trailer().bytes);
    EXPECT_EQ(two.frame(0).Delay(), 70);
    // Delay is in hundredths of a second, so 70 gives 700 ms. The disposal (3) and transparent
    // index (1) come from the second block.
    EXPECT_EQ(two.frame(0).DelayMs(), 700u);
    EXPECT_EQ(two.frame(0).Disposal(), 3);
    EXPECT_EQ(two.frame(0).TransColor(), Four[1]);

    // A transparent index outside the table leaves the colour as it was.
    Read outside(start().gce(0x01, 0, 2).gce(0x01, 0, 9).descriptor(0, 0, 4, 3, 0).data(data).trailer().bytes);
    // Index 9 is past the 4-entry table, so the colour set by index 2 in the first block stays.
    EXPECT_EQ(outside.frame(0).TransColor(), Four[2]);
    EXPECT_EQ(outside.frame(0).TransparentIndex(), 2);
}

TEST(Stream, TransparentAndBackgroundIndicesSurviveRepeatedColours)
{
    // Entries 0 and 3 hold the same red; the file makes entry 3 transparent
    // and the background. Writing back must not move them to entry 0.
    const QList<QRgb> repeated = {qRgb(255, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(255, 0, 0)};
    GifBytes g;
    g.header().screen(4, 3, 2, 3).table(repeated, 4).gce(0x01, 10, 3).descriptor(0, 0, 4, 3, 0).data(frameData(4, 3)).trailer();
    Read r(g.bytes);
    EXPECT_EQ(r.frame(0).TransColor(), qRgb(255, 0, 0));
    const QByteArray out = WriteGIFStream(r.image, false);
    // The written control block is packed byte 01, delay 0A 00 and index 03, the original entry
    // rather than the first red.
    EXPECT_EQ(frameGce(out), QByteArray("\x01\x0A\x00\x03", 4));
    EXPECT_EQ(uchar(out[11]), 3) << "background index";

    // A colour the user picks is looked up by RGB.
    r.frame(0).SetTransColor(qRgb(0, 0, 0));
    // Black appears at entries 1 and 2, and the lookup by RGB gives entry 1.
    EXPECT_EQ(frameGce(WriteGIFStream(r.image, false)), QByteArray("\x01\x0A\x00\x01", 4));
}

TEST(Stream, TruncationAtEveryKindOfPlace)
{
    const QByteArray data1 = frameData(4, 3, 1);
    const QByteArray data2 = lzwData(noise(120, 50, 2, 9), 120, 50, 4);
    GifBytes g;
    g.header().screen(120, 50, 2).table(Four, 4).descriptor(0, 0, 4, 3, 0).data(data1).gce(0x04, 5, 0).descriptor(0, 0, 120, 50, 0).data(data2).trailer();
    const QByteArray full = g.bytes;
    // The second image starts after the first descriptor (10 bytes), the first frame's data and
    // the 8-byte control block. Its data begins after its own 10-byte descriptor, at the code size
    // byte.
    const qsizetype image2 = FirstBlock + 10 + data1.size() + 8;
    ASSERT_EQ(full[image2], '\x2C');
    const qsizetype data2At = image2 + 10;
    ASSERT_GT(data2.size(), 300);

    struct Case {
        const char* what;
        qsizetype length;
        int frames;
        bool imageDamaged;
        bool lastFrameDamaged;
        bool strictFails;
    };
    // In tolerant mode, a cut before the second frame's data drops that frame and marks the image
    // damaged. A cut inside its data keeps the frame but marks it damaged. A cut after the
    // 256-byte first sub-block (length byte plus 255 bytes) or before the trailer is accepted even
    // in strict mode.
    const Case cases[] = {
        {"in the screen descriptor", 9, 0, true, false, true},
        {"in the global table", 13 + 5, 0, true, false, true},
        {"in a control extension", image2 - 4, 1, true, false, true},
        {"in a descriptor", image2 + 5, 1, true, false, true},
        {"before the code size byte", data2At, 1, true, false, true},
        {"in a data sub-block", data2At + 1 + 100, 2, false, true, true},
        {"right after a complete sub-block", data2At + 1 + 256, 2, false, false, false},
        {"before the trailer", full.size() - 1, 2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray cut = full.left(c.length);
        Read r(cut);
        EXPECT_EQ(r.image.FrameCount(), c.frames);
        EXPECT_EQ(r.image.IsDamaged(), c.imageDamaged);
        if (c.frames > 0) {
            EXPECT_EQ(r.frame(c.frames - 1).IsDamaged(), c.lastFrameDamaged);
        }
        EXPECT_EQ(readError(cut, false), c.strictFails ? "Stream read error" : "no error");
    }
    // Four bytes fail even in tolerant mode.
    EXPECT_EQ(readError(full.left(4)), "Stream read error");
}

TEST(Stream, StrayBytes)
{
    const QByteArray data = frameData(4, 3);
    // After an image: a quiet end, the frames read stay.
    Read after(start().descriptor(0, 0, 4, 3, 0).data(data).raw("\x55").descriptor(0, 0, 4, 3, 0).data(data).trailer().bytes);
    EXPECT_EQ(after.image.FrameCount(), 1);
    EXPECT_FALSE(after.image.HasCorruption());
    // Zero bytes between blocks are skipped.
    Read zeros(start().descriptor(0, 0, 4, 3, 0).data(data).raw(QByteArray(3, '\0')).descriptor(0, 0, 4, 3, 0).data(data).trailer().bytes);
    EXPECT_EQ(zeros.image.FrameCount(), 2);
    // At the top level and after extensions: an error.
    EXPECT_EQ(readError(start().raw("\x55").descriptor(0, 0, 4, 3, 0).data(data).trailer().bytes), "Stream read error");
    EXPECT_EQ(readError(start().gce(0, 1, 0).raw("\x55").trailer().bytes), "Stream read error");
}

TEST(Stream, ZeroSizeTakesTheScreenAndMissingTablesFailOnDecoding)
{
    // A 0 x 0 descriptor takes the 4 x 3 screen size for both the frame and its decoded bitmap.
    Read zero(start().descriptor(0, 0, 0, 0, 0).data(frameData(4, 3)).trailer().bytes);
    EXPECT_EQ(zero.frame(0).Data().FrameSize, QSize(4, 3));
    EXPECT_EQ(zero.frame(0).DecodedBitmap().size(), QSize(4, 3));

    GifBytes bare;
    bare.header().screen(4, 3, 0).descriptor(0, 0, 4, 3, 0).data(frameData(4, 3)).trailer();
    // With no global or local table, reading succeeds but decoding throws.
    Read r(bare.bytes);
    ASSERT_EQ(r.image.FrameCount(), 1);
    try {
        r.frame(0).DecodedBitmap();
        ADD_FAILURE() << "decoded without a colour table";
    } catch (const GifError& e) {
        EXPECT_STREQ(e.what(), "Wrong number of colors; must be a power of 2");
    }
}

TEST(Stream, HugeDescriptorFailsBeforeAllocating)
{
    // A 65535 x 65535 descriptor is accepted when read and refused only when decoded.
    Read r(start().descriptor(0, 0, 65535, 65535, 0).data(frameData(4, 3)).trailer().bytes);
    ASSERT_EQ(r.image.FrameCount(), 1);
    try {
        r.frame(0).DecodedBitmap();
        ADD_FAILURE() << "no error";
    } catch (const GifError& e) {
        EXPECT_STREQ(e.what(), "GIF image is too large");
    }
}

TEST(Stream, WrittenScreenIsTheUnionOfTheFrames)
{
    const QByteArray data = frameData(4, 3);
    Read r(start().descriptor(0, 0, 4, 3, 0).data(data).descriptor(0, 0, 4, 3, 0).data(data).trailer().bytes);
    r.frame(0).SetOrigin(QPoint(10, 2));
    r.frame(1).SetOrigin(QPoint(3, 20));
    const QByteArray out = WriteGIFStream(r.image, false);
    // Origin (10, 2) plus a width of 4 gives 14, and origin (3, 20) plus a height of 3 gives 23.
    // Both are written little-endian as 0E 00 and 17 00.
    EXPECT_EQ(out.mid(6, 4), QByteArray("\x0E\x00\x17\x00", 4)); // 14 x 23
    EXPECT_EQ(r.image.ScreenW(), 14);
    EXPECT_EQ(r.image.ScreenH(), 23);
}

TEST(Stream, InterlacedFrameWithoutLocalTableStaysInterlaced)
{
    const int w = 5, h = 9;
    const std::vector<uint8_t> px = noise(w, h, 2, 4);
    QByteArray data;
    // The data is encoded in interlaced row order, matching descriptor flag 0x40.
    EncodeLZW(data, {px.data(), w, w, h, 4}, true, {});
    GifBytes g;
    g.header().screen(w, h, 2).table(Four, 4).descriptor(0, 0, w, h, 0x40).data(data).trailer();
    Read r(g.bytes);
    ASSERT_TRUE(r.frame(0).IsInterlaced());
    const QByteArray out = WriteGIFStream(r.image, false);
    // With no control block the descriptor comes first. Its packed byte sits 9 bytes in, after the
    // separator and four 2-byte fields.
    ASSERT_EQ(out[FirstBlock], '\x2C');
    EXPECT_EQ(uchar(out[FirstBlock + 9]), 0x40);
    Read again(out);
    const QImage decoded = again.frame(0).DecodedBitmap();
    // The decoded rows must be back in display order and match the source noise.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(decoded.pixelIndex(x, y), px[size_t(y * w + x)]);
}

TEST(Stream, UnchangedFramesAreWrittenBackByteForByte)
{
    const QList<QRgb> local = {qRgb(1, 2, 3), qRgb(4, 5, 6)};
    GifBytes g;
    // Control packed byte 0x08 means disposal 2, with a delay of 12. The second frame has a local
    // table flag with size 0, which means 2 entries.
    g.header().screen(30, 20, 2).table(Four, 4).gce(0x08, 12, 0).descriptor(0, 0, 30, 20, 0).data(lzwData(noise(30, 20, 2, 1), 30, 20, 4));
    g.descriptor(3, 4, 10, 10, 0x80).table(local, 2).data(lzwData(noise(10, 10, 1, 2), 10, 10, 1)).trailer();
    Read r(g.bytes);
    // Decoding every frame first checks that decoded bitmaps do not cause unchanged frames to be
    // re-encoded.
    r.image.DecodeEveryFrame();
    const QByteArray out = WriteGIFStream(r.image, false);
    Read again(out);
    ASSERT_EQ(again.image.FrameCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(again.frame(i).Data().LzwData, r.frame(i).Data().LzwData);
        EXPECT_EQ(again.frame(i).HasLocalTable(), i == 1);
        EXPECT_EQ(again.frame(i).Origin(), r.frame(i).Origin());
    }
    EXPECT_EQ(again.frame(0).Delay(), 12);
    EXPECT_EQ(again.frame(0).Disposal(), 2);
    EXPECT_EQ(again.frame(1).Data().FrameTable.Color(1), qRgb(4, 5, 6));
}

TEST(Stream, DamagedFrameIsWrittenWithItsTerminator)
{
    const QByteArray data = lzwData(noise(100, 40, 2, 3), 100, 40, 4);
    GifBytes g;
    // The frame's data stops after the code size byte and one full sub-block, with no terminator,
    // so the frame is damaged.
    g.header().screen(100, 40, 2).table(Four, 4).descriptor(0, 0, 100, 40, 0).data(data.left(1 + 256)).trailer();
    // Pasted with its bitmap, so saved without decoding: the output must stay well formed.
    const quint32 n = quint32(g.bytes.size());
    const char length[4] = {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char(n >> 24)};
    // The clipboard payload is a 4-byte little-endian length followed by the GIF bytes.
    const QByteArray payload = QByteArray(length, 4) + g.bytes;
    QMimeData mime;
    mime.setData(GifClipboardFormat, payload);
    // Setting image data as well gives the pasted frame a bitmap, so saving copies the damaged
    // data instead of decoding it.
    mime.setImageData(QImage(100, 40, QImage::Format_Indexed8));
    GifOptions options;
    GifImage pasted(options);
    pasted.LoadFromMimeData(mime);
    ASSERT_EQ(pasted.FrameCount(), 1);
    ASSERT_TRUE(pasted.FrameAt(0)->HasBitmap());
    const QByteArray out = WriteGIFStream(pasted, false);
    // The output must still end with a block terminator 00 before the trailer 3B.
    EXPECT_TRUE(out.endsWith(QByteArray("\x00\x3B", 2)));
    Read again(out);
    EXPECT_EQ(again.image.FrameCount(), 1);
    EXPECT_FALSE(again.image.HasCorruption());
}

TEST(Stream, DeviceShorterThanTheLengthFails)
{
    const QByteArray bytes = start().descriptor(0, 0, 4, 3, 0).data(frameData(4, 3)).trailer().bytes;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    GifOptions options;
    GifImage image(options);
    // A length one byte beyond the device's data must throw.
    EXPECT_THROW(ReadGIFStream(image, buffer, bytes.size() + 1, false), GifError);
    // The failed read moved the buffer's position, so it is rewound before reading again.
    buffer.seek(0);
    ReadGIFStream(image, buffer, bytes.size(), true);
    EXPECT_EQ(image.FrameCount(), 1);
    EXPECT_TRUE(image.FrameAt(0)->HasBitmap()) << "frame 0 decoded at once";
}
