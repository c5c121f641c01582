/*
 * Tests the split between the raw GIF record (GifFile), which keeps every block's bytes as read so
 * that WriteGifFile can reproduce them, and the GifImage model, which interprets the same bytes
 * its own way. layoutFile builds one hand-made file through GifBytes. The first two tests read
 * that file, write it back, scan it and damage it. sameRecord compares two records field by field
 * for the corpus round trip. The last tests build records by hand to check how the writer splits
 * long comment lines, pads short tables and refuses a record with nothing in it.
 */
#include "gifweave/gif/giferror.h"
#include "gifweave/gif/giffile.h"
#include "gifweave/gif/gifimage.h"
#include "gifweave/gif/gifstream.h"
#include "tests/gif/gifbytes.h"
#include "tests/support/kit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Four colours fill exactly the 4-entry global table that screen(…, 2, …) declares: 2 bits of
// index give 2^2 entries.
const QList<QRgb> Four = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};

// Image data for a w×h picture of random indices below 4, encoded at 4 bits per pixel. Different
// seeds give the two frames different data bytes.
QByteArray frameData(int w, int h, unsigned seed = 1)
{
    return lzwData(noise(w, h, 2, seed), w, h, 4);
}

// In the order our writer lays blocks out: screen, global table, looping
// block, frames with their extensions, comment, trailer.
QByteArray layoutFile()
{
    GifBytes g;
    g.header().screen(6, 5, 2, 3, 49);
    // Index 10 is the screen's packed byte: 6 signature bytes, then width and height at 2 bytes
    // each. screen() wrote 0x91 there. 0xF9 keeps the table flag and the 4-entry size and sets the
    // other fields, and the test expects them back unchanged.
    g.bytes[10] = char(0xF9); // sort flag and a colour resolution of 8 bits: kept as read
    g.table(Four, 4);
    // The one sub-block 01 FF FF is the looping block, with a repeat count of 65535 stored
    // little-endian. The record keeps 65535, while the model reports 30000.
    g.application("NETSCAPE2.0", {QByteArray("\x01\xFF\xFF", 3)});
    g.gce(0x0D, 70, 9).comment({"of the frame"});
    g.descriptor(0, 0, 0, 0, 0).data(frameData(6, 5));
    // Packed 0xC1 is the interlace flag 0x40 plus a local table flag with size bits 1, which means
    // 4 entries. Only two colours are given, so table() writes entries 2 and 3 as black, and the
    // Color(3) check relies on that.
    g.descriptor(2, 1, 4, 3, 0x40 | 0x81).table(Four.mid(0, 2), 4).data(frameData(4, 3, 2));
    g.comment({"last", "words"}).trailer();
    return g.bytes;
}

// Covers every field the writer emits: the screen, the tables, the looping block, the comment, and
// each frame's geometry, table, data and extensions in order. The damaged flag is not compared.
bool sameRecord(const GifFile& a, const GifFile& b)
{
    if (a.version != b.version || a.width != b.width || a.height != b.height || a.flags != b.flags
        || a.background != b.background || a.aspect != b.aspect || !(a.globalTable == b.globalTable)
        || a.loops != b.loops || a.repeat != b.repeat || a.comment != b.comment || a.frames.size() != b.frames.size())
        return false;
    for (size_t i = 0; i < a.frames.size(); ++i) {
        const GifFileFrame& x = a.frames[i];
        const GifFileFrame& y = b.frames[i];
        if (x.left != y.left || x.top != y.top || x.width != y.width || x.height != y.height || x.flags != y.flags
            || !(x.localTable == y.localTable) || x.imageData != y.imageData || x.extensions.size() != y.extensions.size())
            return false;
        for (size_t e = 0; e < x.extensions.size(); ++e)
            if (x.extensions[e].Kind != y.extensions[e].Kind || x.extensions[e].FixedBlock != y.extensions[e].FixedBlock
                || x.extensions[e].Lines != y.extensions[e].Lines)
                return false;
    }
    return true;
}

} // namespace

TEST(File, RecordHoldsTheBlocksAsReadAndWritesThemBackByteForByte)
{
    const QByteArray bytes = layoutFile();
    GifFile file;
    ReadGifFile(file, bytes, false);
    EXPECT_EQ(file.flags, 0xF9);
    EXPECT_EQ(file.background, 3);
    EXPECT_EQ(file.aspect, 49);
    EXPECT_TRUE(file.loops);
    EXPECT_EQ(file.repeat, 65535) << "the record keeps the count the model caps";
    ASSERT_EQ(file.frames.size(), 2u);
    EXPECT_EQ(file.frames[0].width, 0) << "the record keeps a width the model takes from the screen";
    ASSERT_EQ(file.frames[0].extensions.size(), 2u);
    EXPECT_EQ(file.frames[0].extensions[0].FixedBlock[4], 9) << "a transparent index past the table, as read";
    EXPECT_TRUE(file.frames[1].interlaced());
    EXPECT_EQ(file.frames[1].localTable.Count, 4);
    EXPECT_EQ(file.frames[1].localTable.Color(3), qRgb(0, 0, 0));
    EXPECT_EQ(file.comment, QByteArrayList({"last", "words"}));
    EXPECT_EQ(WriteGifFile(file), bytes);
    // With the second argument true, the output gains four leading bytes, the first equal to the
    // low byte of the plain file's length; after those four bytes comes the plain file.
    EXPECT_EQ(WriteGifFile(file, true).mid(4), bytes);
    EXPECT_EQ(uint8_t(WriteGifFile(file, true)[0]), uint8_t(bytes.size() & 0xFF));

    // The model reads the same record its own way.
    GifOptions options;
    GifImage image(options);
    ReadGIFStream(image, bytes, false);
    EXPECT_EQ(image.RepeatValue(), 30000);
    EXPECT_EQ(image.FrameAt(0)->Data().FrameSize, QSize(6, 5));
    EXPECT_EQ(image.FrameAt(0)->TransColor(), clNone);
    EXPECT_EQ(image.FrameAt(0)->Delay(), 70);
}

TEST(File, ScanningHandsOutFramesInPlaceAndKeepsWhatCameBeforeAFailure)
{
    const QByteArray bytes = layoutFile();
    GifFile kept;
    ReadGifFile(kept, bytes, false);
    GifFile scanned;
    std::vector<QByteArray> seen;
    // Frames go to the callback as they are parsed and are not kept in scanned. imageData points
    // into the input buffer rather than a copy of it.
    ScanGifFile(scanned, bytes, false, [&](GifFileFrame& frame) {
        const char* at = frame.imageData.constData();
        EXPECT_TRUE(at >= bytes.constData() && at < bytes.constData() + bytes.size()) << "not copied";
        seen.push_back(QByteArray(at, frame.imageData.size()));
    });
    EXPECT_TRUE(scanned.frames.empty());
    ASSERT_EQ(seen.size(), kept.frames.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], kept.frames[i].imageData);
    EXPECT_NE(kept.frames[0].imageData.constData(), nullptr);

    // An unknown block after the first frame: the error, and that frame kept.
    QByteArray broken = bytes;
    // Finds the second frame's descriptor: separator 0x2C followed by its left position 2 as a
    // little-endian word.
    const qsizetype second = broken.indexOf(QByteArray("\x2C\x02\x00", 3));
    ASSERT_GT(second, 0);
    // Inserts an extension introducer with the unknown label 0x77 and an empty sub-block chain.
    // Even tolerant reading throws on it, after the first frame is already in the record.
    broken.insert(second, QByteArray("\x21\x77\x00", 3));
    GifFile partial;
    EXPECT_THROW(ReadGifFile(partial, broken, true), GifError);
    EXPECT_EQ(partial.frames.size(), 1u);

    // Cut inside the second frame's data: damage tolerated or refused.
    const QByteArray cut = bytes.left(second + 10 + 12 + 4);
    GifFile tolerated;
    ReadGifFile(tolerated, cut, true);
    ASSERT_EQ(tolerated.frames.size(), 2u);
    EXPECT_TRUE(tolerated.frames[1].damaged);
    // Written without the block cut short and with the terminator it lacked.
    EXPECT_EQ(WriteGifFile(tolerated), cut.left(cut.size() - 3) + QByteArray("\x00\x3B", 2));
    GifFile refused;
    EXPECT_THROW(ReadGifFile(refused, cut, false), GifError);
    EXPECT_EQ(refused.frames.size(), 1u);
}

TEST(File, EveryCorpusFileReadsBackAsTheSameRecord)
{
    const QString dir = Kit::sourceDir() + QStringLiteral("/tests/gif/corpus");
    const QStringList files = QDir(dir).entryList({"*.gif"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile f(dir + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        GifFile first;
        ReadGifFile(first, f.readAll(), true);
        const QByteArray written = WriteGifFile(first);
        GifFile second;
        ReadGifFile(second, written, true);
        // The second write must equal the first, so one pass through reader and writer reaches
        // bytes that stay the same from then on.
        EXPECT_TRUE(sameRecord(first, second));
        EXPECT_EQ(WriteGifFile(second), written);
    }
}

TEST(File, ACommentLineLongerThanASubBlockIsWrittenWhole)
{
    GifFile file;
    file.width = file.height = 1;
    GifFileFrame frame;
    frame.width = frame.height = 1;
    frame.imageData = frameData(1, 1);
    file.frames.push_back(frame);
    // On writing, the 600 bytes split into sub-blocks of 255, 255 and 90, and reading returns each
    // sub-block as its own comment line.
    const QByteArray longLine(600, 'x');
    file.comment = {longLine, "short"};
    GifFile back;
    ReadGifFile(back, WriteGifFile(file), false);
    // Every byte comes back, the long line in sub-blocks of 255 and the rest.
    EXPECT_EQ(back.comment, QByteArrayList({QByteArray(255, 'x'), QByteArray(255, 'x'), QByteArray(90, 'x'), "short"}));
}

TEST(File, WriterPadsATableShorterThanItsFlagsSay)
{
    GifFile file;
    file.width = 1;
    file.height = 1;
    file.flags = 0x81; // a 4-entry table
    file.globalTable.Count = 2;
    file.globalTable.SetColor(1, qRgb(1, 2, 3));
    GifFileFrame frame;
    frame.width = frame.height = 1;
    frame.imageData = frameData(1, 1);
    file.frames.push_back(frame);
    const QByteArray out = WriteGifFile(file);
    // The 6-byte header plus the 7-byte screen put the table at offset 13, and its 4 entries take
    // 12 bytes. Entry 0 was never set and comes out as zero, entry 1 is 1,2,3, and the two entries
    // past Count are written as zeros.
    EXPECT_EQ(out.mid(13, 12), QByteArray("\0\0\0\x01\x02\x03\0\0\0\0\0\0", 12));
    // Offset 25 is the image separator, so nothing is written between the table and the first
    // frame.
    EXPECT_EQ(out[25], '\x2C');
    GifFile empty;
    // A default record with no frames and zero size is refused with GifError instead of being
    // written.
    EXPECT_THROW(WriteGifFile(empty), GifError);
}
