/*
 * Assembles GIF files block by block for tests. Each GifBytes method appends one structure to
 * bytes in the format's little-endian layout and returns the builder, so calls chain in file
 * order. packCodes and unpackCodes convert between hand-picked LZW codes and sub-blocked image
 * data, and both follow code-size growth through CodeSizer. lzwData uses the project's encoder,
 * and noise supplies repeatable random indices.
 */
#include "tests/gif/gifbytes.h"

#include "gifweave/gif/giflzw.h"

#include <random>

namespace {

// Low byte first, so 300 (0x012C) is written as 2C 01.
void u16(QByteArray& out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// Each line becomes one sub-block, its length byte then its bytes. A zero length byte ends the
// chain, so an empty list writes only that terminator.
void subBlocks(QByteArray& out, const QByteArrayList& lines)
{
    for (const QByteArray& line : lines) {
        out.append(char(line.size()));
        out.append(line);
    }
    out.append('\0');
}

// Follows the decoder's code size: grows when the next free code reaches
// the capacity, stays at 12 bits once the table is full.
struct CodeSizer {
    int m;
    int size;
    int nextFree;
    // The first code after a clear, or at the start, adds no table entry, so it does not advance
    // nextFree.
    bool havePrev = false;
    bool full = false;

    explicit CodeSizer(int minimum)
        : m(minimum)
        , size(minimum + 1)
        , nextFree((1 << minimum) + 2)
    {
    }

    // Called after each code has been read or written at the current size, so growth applies from
    // the next code. With m = 2 the sizer starts at 3 bits with nextFree 6. The first code adds
    // nothing, the second makes nextFree 7 and the third makes it 8 = 2^3, so the fourth code is 4
    // bits wide.
    void after(int code)
    {
        const int clear = 1 << m;
        if (code == clear) {
            size = m + 1;
            nextFree = clear + 2;
            havePrev = false;
            full = false;
            return;
        }
        if (code == clear + 1)
            return;
        if (!havePrev) {
            havePrev = true;
            return;
        }
        if (full)
            return;
        // At 12 bits, reaching 4096 sets full instead of growing, and no further entries are
        // counted until a clear.
        if (++nextFree == (1 << size)) {
            if (size < 12)
                ++size;
            else
                full = true;
        }
    }
};

} // namespace

GifBytes& GifBytes::header(const char* signature)
{
    bytes.append(signature, 6);
    return *this;
}

GifBytes& GifBytes::screen(int width, int height, int globalBits, int background, int aspect)
{
    u16(bytes, width);
    u16(bytes, height);
    // Table flag 0x80, with colour resolution and table size both set to globalBits − 1;
    // globalBits 2 gives 0x91.
    bytes.append(char(globalBits > 0 ? 0x80 | ((globalBits - 1) << 4) | (globalBits - 1) : 0));
    bytes.append(char(background));
    bytes.append(char(aspect));
    return *this;
}

GifBytes& GifBytes::table(const QList<QRgb>& colours, int entries)
{
    for (int i = 0; i < entries; ++i) {
        // Entries beyond the given colours are written black, so a table can be declared longer
        // than its colour list.
        const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        bytes.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    return *this;
}

GifBytes& GifBytes::gce(int flags, int delay, int transparentIndex)
{
    bytes.append("\x21\xF9\x04", 3);
    bytes.append(char(flags));
    u16(bytes, delay);
    bytes.append(char(transparentIndex));
    bytes.append('\0');
    return *this;
}

GifBytes& GifBytes::comment(const QByteArrayList& lines)
{
    bytes.append("\x21\xFE", 2);
    subBlocks(bytes, lines);
    return *this;
}

GifBytes& GifBytes::application(const char* identifier11, const QByteArrayList& lines)
{
    bytes.append("\x21\xFF\x0B", 3);
    bytes.append(identifier11, 11);
    subBlocks(bytes, lines);
    return *this;
}

GifBytes& GifBytes::plainText()
{
    bytes.append("\x21\x01\x0C", 3);
    bytes.append(QByteArray(12, '\x01'));
    subBlocks(bytes, {QByteArray("text")});
    return *this;
}

GifBytes& GifBytes::descriptor(int left, int top, int width, int height, int packed)
{
    bytes.append('\x2C');
    u16(bytes, left);
    u16(bytes, top);
    u16(bytes, width);
    u16(bytes, height);
    bytes.append(char(packed));
    return *this;
}

GifBytes& GifBytes::data(const QByteArray& imageData)
{
    bytes.append(imageData);
    return *this;
}

GifBytes& GifBytes::raw(const QByteArray& more)
{
    bytes.append(more);
    return *this;
}

GifBytes& GifBytes::trailer()
{
    bytes.append('\x3B');
    return *this;
}

QByteArray lzwData(const std::vector<uint8_t>& indices, int width, int height, int bitsPerPixel)
{
    QByteArray out;
    EncodeLZW(out, {indices.data(), width, width, height, bitsPerPixel}, false, {});
    return out;
}

QByteArray packCodes(int m, const std::vector<int>& codes)
{
    QByteArray packed;
    uint64_t acc = 0;
    int bits = 0;
    CodeSizer sizer(m);
    for (int code : codes) {
        // Codes are packed least significant bit first, at the width in force before this code
        // updates the sizer.
        acc |= uint64_t(code) << bits;
        bits += sizer.size;
        sizer.after(code);
        while (bits >= 8) {
            packed.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    // A partial last byte is flushed with its unused high bits zero.
    if (bits > 0)
        packed.append(char(acc & 0xFF));
    QByteArray out(1, char(m));
    // The minimum code size byte comes first, then the packed bytes in sub-blocks of at most 255,
    // then the zero terminator.
    for (qsizetype i = 0; i < packed.size(); i += 255) {
        const QByteArray block = packed.mid(i, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append('\0');
    return out;
}

std::vector<int> unpackCodes(const QByteArray& imageData)
{
    const int m = uchar(imageData[0]);
    QByteArray packed;
    // Joins sub-block data until a zero length byte, or until the array ends when the terminator
    // is missing.
    for (qsizetype i = 1; i < imageData.size();) {
        const int n = uchar(imageData[i]);
        if (n == 0)
            break;
        packed.append(imageData.mid(i + 1, n));
        i += 1 + n;
    }
    std::vector<int> codes;
    CodeSizer sizer(m);
    uint64_t acc = 0;
    int bits = 0;
    qsizetype pos = 0;
    for (;;) {
        while (bits < sizer.size && pos < packed.size()) {
            acc |= uint64_t(uchar(packed[pos++])) << bits;
            bits += 8;
        }
        // Stops when the remaining bits cannot make a whole code, as in a stream without an end
        // code.
        if (bits < sizer.size)
            break;
        const int code = int(acc & ((1u << sizer.size) - 1));
        acc >>= sizer.size;
        bits -= sizer.size;
        codes.push_back(code);
        sizer.after(code);
        // Reading stops at the end code, and any bits after it are ignored.
        if (code == (1 << m) + 1)
            break;
    }
    return codes;
}

std::vector<uint8_t> noise(int width, int height, int bits, unsigned seed)
{
    // A fixed seed gives the same picture on every call, so tests regenerate expected pixels
    // instead of storing them.
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(size_t(width) * size_t(height));
    for (auto& p : v)
        p = uint8_t(rng() & ((1u << bits) - 1));
    return v;
}
