#include "gifweave/gif/gifstream.h"

#include "gifweave/gif/giferror.h"
#include "gifweave/gif/gifimage.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

// A fixed block cut short by the end of the data.
struct Truncated {
};

class ByteReader {
public:
    explicit ByteReader(QByteArrayView data)
        : m_p(reinterpret_cast<const uchar*>(data.data()))
        , m_end(m_p + data.size())
    {
    }

    bool atEnd() const { return m_p >= m_end; }
    qsizetype remaining() const { return m_end - m_p; }

    uint8_t u8()
    {
        if (m_p >= m_end)
            throw Truncated {};
        return *m_p++;
    }

    uint16_t u16le()
    {
        const uint8_t lo = u8();
        return uint16_t(lo | (u8() << 8));
    }

    const uchar* take(qsizetype n)
    {
        if (n > remaining())
            throw Truncated {};
        const uchar* at = m_p;
        m_p += n;
        return at;
    }

    void skipToEnd() { m_p = m_end; }

    // Skips zero bytes; 0 at the end of the data.
    uint8_t nextBlockByte()
    {
        while (m_p < m_end) {
            const uint8_t b = *m_p++;
            if (b != 0)
                return b;
        }
        return 0;
    }

private:
    const uchar* m_p;
    const uchar* m_end;
};

void readTable(ByteReader& in, GifColorTable& table, int count)
{
    const uchar* p = in.take(qsizetype(count) * 3);
    table.Count = count;
    for (int i = 0; i < count; ++i, p += 3)
        table.Entries[size_t(i)] = {p[0], p[1], p[2]};
}

// Sub-blocks until the terminator; a block running past the end keeps the
// bytes present.
QByteArrayList readSubBlockLines(ByteReader& in)
{
    QByteArrayList lines;
    while (!in.atEnd()) {
        const int n = in.u8();
        if (n == 0)
            break;
        const qsizetype have = std::min<qsizetype>(n, in.remaining());
        lines.append(QByteArray(reinterpret_cast<const char*>(in.take(have)), have));
    }
    return lines;
}

GifExtension readExtension(ByteReader& in)
{
    const uint8_t label = in.u8();
    GifExtension ext;
    switch (label) {
    case 0xF9: ext.Kind = ExtGraphicControl; break;
    case 0xFE: ext.Kind = ExtComment; break;
    case 0x01: ext.Kind = ExtPlainText; break;
    case 0xFF: ext.Kind = ExtApplication; break;
    default: throw GifError(GifMessage::unrecognizedExtension(label));
    }
    const int fixed = GifExtension::FixedSize(ext.Kind);
    std::memcpy(ext.FixedBlock.data(), in.take(fixed), size_t(fixed));
    if (ext.Kind != ExtGraphicControl)
        ext.Lines = readSubBlockLines(in);
    return ext;
}

void readImage(GifFrame& frame, ByteReader& in, const GifImage& image)
{
    GifFrameData& item = *frame.SharedItem;
    item.LzwData = QByteArray();
    const int left = in.u16le();
    const int top = in.u16le();
    int width = in.u16le();
    int height = in.u16le();
    const uint8_t packed = in.u8();
    frame.IsInterlaced = (packed & 0x40) != 0;
    if (packed & 0x80) {
        item.PixelBits = uint8_t((packed & 7) + 1);
        frame.HasLocalTable = true;
        readTable(in, item.FrameTable, 1 << item.PixelBits);
    } else {
        frame.HasLocalTable = false;
        item.FrameTable.Clear();
    }

    QByteArray& data = item.LzwData;
    data.append(char(in.u8()));
    while (!in.atEnd()) {
        const int n = in.u8();
        if (n == 0) {
            data.append('\0');
            break;
        }
        if (n > in.remaining()) {
            frame.IsDamaged = true;
            in.skipToEnd();
            break;
        }
        data.append(char(n));
        data.append(reinterpret_cast<const char*>(in.take(n)), n);
    }
    if (frame.IsDamaged && !image.Options().TolerateCorruptGIF)
        throw GifError(GifMessage::StreamRead);

    if (width == 0)
        width = image.LogicalWidth;
    if (height == 0)
        height = image.LogicalHeight;
    frame.Origin = QPoint(left, top);
    item.FrameSize = QSize(width, height);
    item.DescriptorFlags = packed;
    if (!frame.HasLocalTable)
        item.FrameTable = image.Header->GlobalTable;

    frame.Delay = 0;
    for (const GifExtension& ext : frame.ExtensionList) {
        if (ext.Kind != ExtGraphicControl)
            continue;
        const uint8_t flags = ext.FixedBlock[1];
        const int index = ext.FixedBlock[4];
        if (flags & 1) {
            if (index < item.FrameTable.Count) {
                frame.TransColor = item.FrameTable.Color(index);
                frame.TransIndex = index;
            }
        } else {
            frame.TransColor = clNone;
            frame.TransIndex = -1;
        }
        frame.Delay = std::max<uint16_t>(frame.Delay, uint16_t(ext.FixedBlock[2] | (ext.FixedBlock[3] << 8)));
        frame.Disposal = uint8_t((flags >> 2) & 7);
    }
}

void readBody(GifImage& image, ByteReader& in)
{
    GifHeader& header = *image.Header;
    image.LogicalWidth = in.u16le();
    image.LogicalHeight = in.u16le();
    const uint8_t packed = in.u8();
    const uint8_t background = in.u8();
    header.AspectByte = in.u8();
    header.PixelBits = uint8_t((packed & 7) + 1);
    header.ColorResBits = uint8_t(((packed >> 4) & 7) + 1);
    if (packed & 0x80) {
        readTable(in, header.GlobalTable, 1 << header.PixelBits);
        if (background < header.GlobalTable.Count) {
            image.BackColorValue = header.GlobalTable.Color(background);
            image.BackIndex = background;
        }
    }

    uint8_t b = in.nextBlockByte();
    while (b != 0 && b != 0x3B) {
        std::vector<GifExtension> collected;
        while (b == 0x21) {
            GifExtension ext = readExtension(in);
            int repeat = 0;
            if (ext.Kind == ExtPlainText) {
                // The collected extensions belonged to the plain text, which is not kept.
                collected.clear();
            } else if (ext.Kind == ExtApplication) {
                if (ext.IsLoopBlock(repeat)) {
                    image.LoopEnabled = true;
                    image.RepeatValue = uint16_t(std::min(repeat, 30000));
                }
            } else {
                collected.push_back(std::move(ext));
            }
            b = in.atEnd() ? 0x3B : in.nextBlockByte();
        }
        if (b == 0x2C) {
            auto frame = std::make_unique<GifFrame>(&image);
            if (header.GlobalTable.Count > 0)
                frame->SharedItem->PixelBits = uint8_t(BitsForColorCount(header.GlobalTable.Count));
            frame->ExtensionList = std::move(collected);
            readImage(*frame, in, image);
            image.FrameList.push_back(std::move(frame));
            if (in.atEnd()) {
                b = 0x3B;
            } else {
                b = in.nextBlockByte();
                // Bytes after an image that start no block end the reading quietly.
                if (b != 0x21 && b != 0x2C && b != 0x3B)
                    b = 0;
            }
        } else if (header.CommentLines.isEmpty() && !collected.empty()) {
            for (const GifExtension& ext : collected) {
                if (ext.Kind != ExtComment)
                    continue;
                if (!header.CommentLines.isEmpty())
                    header.CommentLines.append(QByteArray("\r\n\r\n"));
                header.CommentLines.append(ext.Lines);
            }
        } else if (b != 0 && b != 0x3B) {
            throw GifError(GifMessage::StreamRead);
        }
    }
}

void appendU16(QByteArray& out, int value)
{
    if (value < 0 || value > 0xFFFF)
        throw GifError(GifMessage::TooLarge);
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void appendTable(QByteArray& out, const GifColorTable& table, int count)
{
    for (int i = 0; i < count; ++i) {
        const auto& e = table.Entries[size_t(std::min(i, 255))];
        if (i < table.Count)
            out.append(reinterpret_cast<const char*>(e.data()), 3);
        else
            out.append(3, '\0');
    }
}

void writeSubBlockLines(QByteArray& out, const QByteArrayList& lines)
{
    for (const QByteArray& line : lines) {
        const int n = int(std::min<qsizetype>(line.size(), 255));
        if (n > 0) {
            out.append(char(n));
            out.append(line.constData(), n);
        }
    }
    out.append('\0');
}

void writeExtensions(QByteArray& out, const std::vector<GifExtension>& list)
{
    for (const GifExtension& ext : list) {
        out.append('\x21');
        out.append(char(GifExtension::Label(ext.Kind)));
        out.append(reinterpret_cast<const char*>(ext.FixedBlock.data()), GifExtension::FixedSize(ext.Kind));
        if (ext.Kind != ExtGraphicControl)
            writeSubBlockLines(out, ext.Lines);
    }
}

// The image data as kept, ending in its terminator: a frame read damaged
// lacks it, and without it the blocks after the frame would be misread.
void writeLzwData(QByteArray& out, const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    qsizetype pos = 1;
    while (pos < size && p[pos] != 0 && pos + 1 + p[pos] <= size)
        pos += 1 + p[pos];
    out.append(data.constData(), pos);
    out.append('\0');
}

} // namespace

namespace {

void readStream(GifImage& image, QByteArrayView data)
{
    image.ResetContents();
    if (!data.isEmpty()) {
        // The signature and the version are read three bytes at a time: data
        // that ends inside either is a short read, not a wrong version.
        if (data.size() < 3)
            throw GifError(GifMessage::StreamRead);
        if (qstrnicmp(data.data(), "GIF", 3) != 0)
            throw GifError(GifMessage::UnknownVersion);
        if (data.size() < 6)
            throw GifError(GifMessage::StreamRead);
        if (qstrnicmp(data.data() + 3, "87a", 3) == 0)
            image.VersionIndex = 1;
        else if (qstrnicmp(data.data() + 3, "89a", 3) == 0)
            image.VersionIndex = 2;
        else
            throw GifError(GifMessage::UnknownVersion);
        ByteReader in(data.sliced(6));
        try {
            readBody(image, in);
        } catch (const Truncated&) {
            // A block cut short: the frames before it stay, the image counts as damaged.
            if (!image.Options().TolerateCorruptGIF)
                throw GifError(GifMessage::StreamRead);
            image.DamagedFlag = true;
        }
    }
}

void finishReading(GifImage& image, bool decodeFirst)
{
    if (!image.FrameList.empty()) {
        image.CurrentIndex = 0;
        if (decodeFirst) {
            try {
                image.FrameList.front()->DecodedBitmap();
            } catch (...) {
                image.FrameList.erase(image.FrameList.begin());
                image.CurrentIndex = image.FrameList.empty() ? -1 : 0;
                throw;
            }
        }
    }
    image.PaletteModified = true;
    image.Changed();
}

} // namespace

void ReadGIFStream(GifImage& image, QByteArrayView data, bool decodeFirst)
{
    readStream(image, data);
    finishReading(image, decodeFirst);
}

void ReadGIFStream(GifImage& image, QByteArray&& data, bool decodeFirst)
{
    readStream(image, data);
    // The frames hold their own copies now: the file's bytes go before decoding.
    data = QByteArray();
    finishReading(image, decodeFirst);
}

void ReadGIFStream(GifImage& image, QIODevice& source, qint64 length, bool decodeFirst)
{
    QByteArray data;
    if (length > 0) {
        if (!source.isSequential() && source.size() - source.pos() < length)
            throw GifError(GifMessage::StreamRead);
        data = source.read(length);
        if (data.size() != length)
            throw GifError(GifMessage::StreamRead);
    }
    ReadGIFStream(image, std::move(data), decodeFirst);
}

QByteArray WriteGIFStream(GifImage& image, bool lengthPrefix)
{
    if (image.FrameList.empty())
        throw GifError(GifMessage::NoDataToWrite);
    image.PrepareFrames(false);

    const GifHeader& header = *image.Header;
    const bool loops = image.LoopEnabled && image.FrameCount() > 1;
    // An extension block needs 89a: comments, and the looping block as well.
    if (!header.CommentLines.isEmpty() || loops)
        image.VersionIndex = 2;
    image.RecalcScreen();

    QByteArray out;
    // Room for the whole file at once: growing by doubling held the largest
    // pictures twice over while they were written.
    qsizetype expected = 6 + 7 + 768 + 19 + 1;
    for (const auto& frame : image.FrameList)
        expected += frame->SharedItem->LzwData.size() + 10 + 768 + 8 + 64;
    out.reserve(expected);
    out.append(image.VersionIndex == 2 ? "GIF89a" : "GIF87a");
    appendU16(out, image.LogicalWidth);
    appendU16(out, image.LogicalHeight);
    const GifColorTable& global = header.GlobalTable;
    uint8_t packed = 0;
    uint8_t background = 0;
    if (global.Count > 0) {
        const int c = BitsForColorCount(global.Count);
        const int pixelBits = header.PixelBits >= 1 && header.PixelBits <= 8 ? header.PixelBits : c;
        packed = uint8_t(0x80 | ((c - 1) << 4) | (pixelBits - 1));
        if (image.BackColorValue != clNone) {
            int index = image.BackIndex;
            if (index < 0 || index >= global.Count || !SameRgb(global.Color(index), image.BackColorValue))
                index = std::max(0, FindTableIndex(global, image.BackColorValue));
            background = uint8_t(index);
        }
    }
    out.append(char(packed));
    out.append(char(background));
    out.append(char(header.AspectByte));
    if (global.Count > 0)
        appendTable(out, global, global.Count);
    if (loops) {
        out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
        appendU16(out, image.RepeatValue);
        out.append('\0');
    }

    for (const auto& frame : image.FrameList) {
        GifFrameData& item = *frame->SharedItem;
        writeExtensions(out, frame->ExtensionList);
        out.append('\x2C');
        appendU16(out, frame->Origin.x());
        appendU16(out, frame->Origin.y());
        appendU16(out, item.FrameSize.width());
        appendU16(out, item.FrameSize.height());
        uint8_t flags = 0;
        int localCount = 0;
        if (frame->HasLocalTable) {
            const int b = BitsToHold(item.FrameTable.Count);
            item.PixelBits = uint8_t(b);
            flags = uint8_t(0x80 | (b - 1));
            localCount = 1 << b;
        }
        // With or without a local table: interlaced data must say so.
        if (frame->IsInterlaced)
            flags |= 0x40;
        out.append(char(flags));
        if (localCount > 0)
            appendTable(out, item.FrameTable, localCount);
        writeLzwData(out, item.LzwData);
    }

    if (!header.CommentLines.isEmpty()) {
        out.append("\x21\xFE", 2);
        writeSubBlockLines(out, header.CommentLines);
    }
    out.append('\x3B');

    if (!lengthPrefix)
        return out;
    QByteArray prefixed;
    const quint32 n = quint32(out.size());
    prefixed.append(char(n & 0xFF)).append(char((n >> 8) & 0xFF)).append(char((n >> 16) & 0xFF)).append(char(n >> 24));
    prefixed.append(out);
    return prefixed;
}
