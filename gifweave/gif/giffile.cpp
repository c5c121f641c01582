#include "gifweave/gif/giffile.h"

#include "gifweave/gif/giferror.h"

#include <algorithm>
#include <cstring>

uint8_t GifExtension::Label(GifExtensionKind kind)
{
    switch (kind) {
    case ExtGraphicControl: return 0xF9;
    case ExtPlainText: return 0x01;
    case ExtApplication: return 0xFF;
    case ExtComment: return 0xFE;
    }
    return 0;
}

int GifExtension::FixedSize(GifExtensionKind kind)
{
    switch (kind) {
    case ExtGraphicControl: return 6;
    case ExtPlainText: return 13;
    case ExtApplication: return 12;
    case ExtComment: return 0;
    }
    return 0;
}

bool GifExtension::IsLoopBlock(int& repeat) const
{
    if (Kind != ExtApplication || FixedBlock[0] != 11)
        return false;
    const char* id = reinterpret_cast<const char*>(FixedBlock.data() + 1);
    if (std::memcmp(id, "NETSCAPE2.0", 11) != 0 && std::memcmp(id, "ANIMEXTS1.0", 11) != 0)
        return false;
    if (Lines.isEmpty() || Lines.first().size() < 3 || uint8_t(Lines.first()[0]) != 1)
        return false;
    repeat = uint8_t(Lines.first()[1]) | (uint8_t(Lines.first()[2]) << 8);
    return true;
}

uint16_t GifFileU16(int value)
{
    if (value < 0 || value > 0xFFFF)
        throw GifError(GifMessage::TooLarge);
    return uint16_t(value);
}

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
    const uchar* here() const { return m_p; }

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

    void skip(qsizetype n) { m_p += n; }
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

static_assert(sizeof(GifColorTable::Entries) == 256 * 3, "a colour table is laid out as the file holds it");

void readTable(ByteReader& in, GifColorTable& table, int count)
{
    const uchar* p = in.take(qsizetype(count) * 3);
    table.Count = count;
    std::memcpy(table.Entries.data(), p, size_t(count) * 3);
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

// The descriptor, the local table and the image data, which stays in the
// caller's bytes: the sub-blocks as they lie there are what is kept.
void readImage(GifFileFrame& frame, ByteReader& in, bool tolerant)
{
    frame.left = in.u16le();
    frame.top = in.u16le();
    frame.width = in.u16le();
    frame.height = in.u16le();
    frame.flags = in.u8();
    if (frame.hasLocalTable())
        readTable(in, frame.localTable, 1 << ((frame.flags & 7) + 1));

    const uchar* start = in.here();
    in.u8(); // minimum code size
    while (!in.atEnd()) {
        const int n = *in.here();
        if (n == 0) {
            in.skip(1);
            break;
        }
        if (n > in.remaining() - 1) {
            // The block that runs past the end is not kept.
            frame.damaged = true;
            break;
        }
        in.skip(1 + n);
    }
    frame.imageData = QByteArray::fromRawData(reinterpret_cast<const char*>(start), in.here() - start);
    if (frame.damaged) {
        in.skipToEnd();
        if (!tolerant)
            throw GifError(GifMessage::StreamRead);
    }
}

void readBody(GifFile& file, ByteReader& in, bool tolerant, const std::function<void(GifFileFrame&)>& onFrame)
{
    file.width = in.u16le();
    file.height = in.u16le();
    file.flags = in.u8();
    file.background = in.u8();
    file.aspect = in.u8();
    if (file.flags & 0x80)
        readTable(in, file.globalTable, 1 << ((file.flags & 7) + 1));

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
                    file.loops = true;
                    file.repeat = uint16_t(repeat);
                }
            } else {
                collected.push_back(std::move(ext));
            }
            b = in.atEnd() ? 0x3B : in.nextBlockByte();
        }
        if (b == 0x2C) {
            GifFileFrame frame;
            frame.extensions = std::move(collected);
            readImage(frame, in, tolerant);
            onFrame(frame);
            if (in.atEnd()) {
                b = 0x3B;
            } else {
                b = in.nextBlockByte();
                // Bytes after an image that start no block end the reading quietly.
                if (b != 0x21 && b != 0x2C && b != 0x3B)
                    b = 0;
            }
        } else if (file.comment.isEmpty() && !collected.empty()) {
            for (const GifExtension& ext : collected) {
                if (ext.Kind != ExtComment)
                    continue;
                if (!file.comment.isEmpty())
                    file.comment.append(QByteArray("\r\n\r\n"));
                file.comment.append(ext.Lines);
            }
        } else if (b != 0 && b != 0x3B) {
            throw GifError(GifMessage::StreamRead);
        }
    }
}

void appendU16(QByteArray& out, uint16_t value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

// A table of 2^(size bits + 1) entries; entries the table lacks are black.
void appendTable(QByteArray& out, const GifColorTable& table, uint8_t flags)
{
    const int count = 1 << ((flags & 7) + 1);
    const int have = std::clamp(table.Count, 0, count);
    out.append(reinterpret_cast<const char*>(table.Entries.data()), qsizetype(have) * 3);
    out.append(qsizetype(count - have) * 3, '\0');
}

void writeSubBlockLines(QByteArray& out, const QByteArrayList& lines)
{
    // A sub-block holds at most 255 bytes: a longer line goes on in the next
    // ones rather than being cut.
    for (const QByteArray& line : lines) {
        for (qsizetype at = 0; at < line.size(); at += 255) {
            const int n = int(std::min<qsizetype>(line.size() - at, 255));
            out.append(char(n));
            out.append(line.constData() + at, n);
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
void writeImageData(QByteArray& out, const QByteArray& data)
{
    if (data.isEmpty())
        throw GifError(GifMessage::NoDataToWrite);
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    qsizetype pos = 1;
    while (pos < size && p[pos] != 0 && pos + 1 + p[pos] <= size)
        pos += 1 + p[pos];
    out.append(data.constData(), pos);
    out.append('\0');
}

} // namespace

void ScanGifFile(GifFile& file, QByteArrayView data, bool tolerant, const std::function<void(GifFileFrame&)>& onFrame)
{
    file = GifFile();
    if (data.isEmpty())
        return;
    // The signature and the version are read three bytes at a time: data
    // that ends inside either is a short read, not a wrong version.
    if (data.size() < 3)
        throw GifError(GifMessage::StreamRead);
    if (qstrnicmp(data.data(), "GIF", 3) != 0)
        throw GifError(GifMessage::UnknownVersion);
    if (data.size() < 6)
        throw GifError(GifMessage::StreamRead);
    if (qstrnicmp(data.data() + 3, "87a", 3) == 0)
        file.version = 1;
    else if (qstrnicmp(data.data() + 3, "89a", 3) == 0)
        file.version = 2;
    else
        throw GifError(GifMessage::UnknownVersion);
    ByteReader in(data.sliced(6));
    try {
        readBody(file, in, tolerant, onFrame);
    } catch (const Truncated&) {
        // A block cut short: the frames before it stay.
        if (!tolerant)
            throw GifError(GifMessage::StreamRead);
        file.truncated = true;
    }
}

void ReadGifFile(GifFile& file, QByteArrayView data, bool tolerant)
{
    ScanGifFile(file, data, tolerant, [&file](GifFileFrame& frame) {
        // Each frame's data copied on its own: the file's bytes can go once read.
        frame.imageData = QByteArray(frame.imageData.constData(), frame.imageData.size());
        file.frames.push_back(std::move(frame));
    });
}

QByteArray WriteGifFile(const GifFile& file, bool lengthPrefix)
{
    if (file.frames.empty())
        throw GifError(GifMessage::NoDataToWrite);
    QByteArray out;
    // Room for the whole file at once: growing by doubling held the largest
    // pictures twice over while they were written.
    qsizetype expected = 4 + 6 + 7 + 768 + 19 + 1;
    for (const GifFileFrame& frame : file.frames)
        expected += frame.imageData.size() + 10 + 768 + 8 + 64;
    out.reserve(expected);
    if (lengthPrefix)
        out.append(4, '\0');
    out.append(file.version == 2 ? "GIF89a" : "GIF87a");
    appendU16(out, file.width);
    appendU16(out, file.height);
    out.append(char(file.flags));
    out.append(char(file.background));
    out.append(char(file.aspect));
    if (file.flags & 0x80)
        appendTable(out, file.globalTable, file.flags);
    if (file.loops) {
        out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
        appendU16(out, file.repeat);
        out.append('\0');
    }
    for (const GifFileFrame& frame : file.frames) {
        writeExtensions(out, frame.extensions);
        out.append('\x2C');
        appendU16(out, frame.left);
        appendU16(out, frame.top);
        appendU16(out, frame.width);
        appendU16(out, frame.height);
        out.append(char(frame.flags));
        if (frame.hasLocalTable())
            appendTable(out, frame.localTable, frame.flags);
        writeImageData(out, frame.imageData);
    }
    if (!file.comment.isEmpty()) {
        out.append("\x21\xFE", 2);
        writeSubBlockLines(out, file.comment);
    }
    out.append('\x3B');
    if (lengthPrefix) {
        const quint32 n = quint32(out.size() - 4);
        for (int i = 0; i < 4; ++i)
            out[i] = char((n >> (8 * i)) & 0xFF);
    }
    return out;
}
