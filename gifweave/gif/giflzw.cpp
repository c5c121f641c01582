#include "gifweave/gif/giflzw.h"

#include "gifweave/gif/giferror.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr int MaxCodes = 4096;
constexpr int StackLimit = 4096;

void reportFailure(const GifProgress &progress, const std::exception &e)
{
    if (progress)
        progress(2, 0, QString::fromUtf8(e.what()));
}

// Reads codes least significant bit first across the data sub-blocks.
class CodeReader
{
public:
    CodeReader(const uchar *begin, const uchar *end) : m_pos(begin), m_end(end) {}

    // False when the data ran out before the code was complete.
    bool read(int size, unsigned &code)
    {
        if (m_bits < size && !refill(size))
            return false;
        code = unsigned(m_buffer) & ((1u << size) - 1);
        m_buffer >>= size;
        m_bits -= size;
        return true;
    }

    qsizetype consumed(const uchar *begin) const { return m_pos - begin; }

private:
    bool refill(int size)
    {
        while (m_bits < size) {
            if (m_blockLeft == 0) {
                if (m_pos >= m_end)
                    return false;
                m_blockLeft = *m_pos++;
                if (m_blockLeft > m_end - m_pos)
                    throw GifError(GifMessage::StreamRead);
                continue;
            }
            while (m_bits <= 56 && m_blockLeft > 0) {
                m_buffer |= uint64_t(*m_pos++) << m_bits;
                m_bits += 8;
                --m_blockLeft;
            }
        }
        return true;
    }

    const uchar *m_pos;
    const uchar *m_end;
    uint64_t m_buffer = 0;
    int m_bits = 0;
    int m_blockLeft = 0;
};

struct DecodeTables
{
    std::array<uint16_t, MaxCodes> prefix{};
    std::array<uint8_t, MaxCodes> suffix{};
    std::array<uint8_t, MaxCodes> first{};
    // Length of each string built since the last clear; 0 for strings whose
    // chain passes through a code that was not yet defined (damaged data),
    // which take the bounded walk instead.
    std::array<uint16_t, MaxCodes> length{};
    std::array<uint8_t, StackLimit + 1> stack{};
};

class PixelWriter
{
public:
    PixelWriter(const LzwTarget &t, bool interlaced) : m_t(t), m_interlaced(interlaced)
    {
        if (m_t.width <= 0 || m_t.height <= 0)
            m_row = m_t.height > 0 ? m_t.height : 0;
        m_row_ptr = m_row < m_t.height ? m_t.bits : nullptr;
    }

    bool done() const { return m_row >= m_t.height || m_t.width <= 0; }
    // Room left in the current row.
    int room() const { return m_t.width - m_col; }
    uchar *here() { return m_row_ptr + m_col; }

    void advance(int n)
    {
        m_col += n;
        if (m_col >= m_t.width)
            nextRow();
    }

    void put(uint8_t v)
    {
        if (done())
            return;
        m_row_ptr[m_col] = v;
        advance(1);
    }

private:
    void nextRow()
    {
        m_col = 0;
        m_row = m_interlaced ? NextInterlacedRow(m_row, m_t.height, m_pass) : m_row + 1;
        m_row_ptr = m_row < m_t.height ? m_t.bits + qsizetype(m_row) * m_t.stride : nullptr;
    }

    const LzwTarget &m_t;
    bool m_interlaced;
    int m_row = 0;
    int m_col = 0;
    int m_pass = 0;
    uchar *m_row_ptr = nullptr;
};

} // namespace

int NextInterlacedRow(int row, int height, int &pass)
{
    static constexpr int start[4] = {0, 4, 2, 1};
    static constexpr int step[4] = {8, 8, 4, 2};
    row += step[pass];
    while (row >= height && pass < 3) {
        ++pass;
        row = start[pass];
    }
    return row;
}

bool DecodeLZW(QByteArrayView data, const LzwTarget &target, bool interlaced, int pixelBits,
               bool tolerant, const GifProgress &progress)
{
    try {
        if (progress)
            progress(0, 0, QString());
        const auto *begin = reinterpret_cast<const uchar *>(data.data());
        const auto *end = begin + data.size();
        if (begin == end)
            throw GifError(GifMessage::StreamRead);

        bool damaged = false;
        int m = *begin;
        if (m < 2 || m > 9) {
            if (!tolerant)
                throw GifError(GifMessage::CodeSizeRange);
            damaged = true;
            m = std::clamp(m, 2, 9);
        }
        const unsigned clear = 1u << m;
        const unsigned eoi = clear + 1;
        const uint8_t mask = uint8_t((1u << std::clamp(pixelBits, 1, 8)) - 1);

        auto tables = std::make_unique<DecodeTables>();
        auto &prefix = tables->prefix;
        auto &suffix = tables->suffix;
        auto &first = tables->first;
        auto &length = tables->length;
        auto &stack = tables->stack;

        int codeSize = m + 1;
        unsigned capacity = 1u << codeSize;
        unsigned nextFree = clear + 2;
        bool full = false;
        // No previous code: the state at the start and after a clear code.
        // A stream that does not begin with a clear code decodes too.
        bool havePrev = false;
        unsigned prev = 0;
        uint8_t prevFirst = 0;

        CodeReader reader(begin + 1, end);
        PixelWriter out(target, interlaced);
        const qsizetype size = data.size();
        int lastPercent = 0;

        auto lengthOf = [&](unsigned code) -> unsigned {
            if (code < clear)
                return 1;
            return code < nextFree ? length[code] : 0;
        };
        // Writes the string of a code whose length is known, straight into
        // the row when it fits there.
        auto emitKnown = [&](unsigned code, unsigned len) {
            if (int(len) <= out.room()) {
                uchar *p = out.here() + len - 1;
                while (code >= clear) {
                    *p-- = suffix[code];
                    code = prefix[code];
                }
                *p = uint8_t(code) & mask;
                out.advance(int(len));
                return;
            }
            unsigned sp = 0;
            while (code >= clear) {
                stack[sp++] = suffix[code];
                code = prefix[code];
            }
            stack[sp++] = uint8_t(code) & mask;
            while (sp > 0)
                out.put(stack[--sp]);
        };

        while (!out.done()) {
            unsigned c;
            if (!reader.read(codeSize, c))
                throw GifError(GifMessage::StreamRead);
            if (c == eoi)
                break;
            if (c == clear) {
                codeSize = m + 1;
                capacity = 1u << codeSize;
                nextFree = clear + 2;
                full = false;
                havePrev = false;
                continue;
            }
            if (!havePrev) {
                prevFirst = uint8_t(c) & mask;
                out.put(prevFirst);
                prev = c;
                havePrev = true;
                continue;
            }
            if (damaged)
                break;

            uint8_t newFirst;
            const unsigned knownLen = c < nextFree ? lengthOf(c) : 0;
            const unsigned prevLen = lengthOf(prev);
            if (knownLen) {
                newFirst = c < clear ? uint8_t(c) & mask : first[c];
                if (c < clear)
                    out.put(newFirst);
                else
                    emitKnown(c, knownLen);
            } else if (c >= nextFree && prevLen) {
                // KwKwK: the previous string and its own first pixel.
                newFirst = prevFirst;
                if (int(prevLen + 1) <= out.room()) {
                    uchar *at = out.here();
                    at[prevLen] = prevFirst;
                    emitKnown(prev, prevLen); // fits, so it advances by prevLen only
                    out.advance(1);
                } else {
                    emitKnown(prev, prevLen);
                    out.put(prevFirst);
                }
            } else {
                // A chain through codes that were never defined: the bounded
                // walk, which stops prefix cycles of stale entries.
                unsigned sp = 0;
                unsigned code = c;
                if (c >= nextFree) {
                    stack[sp++] = prevFirst;
                    code = prev;
                }
                while (code >= clear) {
                    if (sp >= StackLimit) {
                        if (!tolerant)
                            throw GifError(GifMessage::CorruptData);
                        damaged = true;
                        break;
                    }
                    stack[sp++] = suffix[code];
                    code = prefix[code];
                }
                if (damaged)
                    break;
                if (sp >= StackLimit) {
                    if (!tolerant)
                        throw GifError(GifMessage::CorruptData);
                    damaged = true;
                    break;
                }
                newFirst = uint8_t(code) & mask;
                stack[sp++] = newFirst;
                while (sp > 0)
                    out.put(stack[--sp]);
            }

            if (!full) {
                prefix[nextFree] = uint16_t(prev);
                suffix[nextFree] = newFirst;
                first[nextFree] = prevFirst;
                length[nextFree] = prevLen && prevLen < MaxCodes ? uint16_t(prevLen + 1) : 0;
                if (++nextFree == capacity) {
                    if (codeSize < 12) {
                        ++codeSize;
                        capacity <<= 1;
                    } else {
                        full = true;
                    }
                }
            }
            prev = c;
            prevFirst = newFirst;

            if (progress) {
                const int percent = int(reader.consumed(begin) * 100 / size);
                if (percent != lastPercent) {
                    lastPercent = percent;
                    progress(1, percent, QString());
                }
            }
        }
        if (progress)
            progress(2, 100, QString());
        return damaged;
    } catch (const std::exception &e) {
        reportFailure(progress, e);
        throw;
    }
}

namespace {

constexpr int HashSlots = 17777;
constexpr uint16_t EmptySlot = 0xFFFF;

// Packs codes least significant bit first into 255-byte sub-blocks.
class CodeWriter
{
public:
    explicit CodeWriter(QByteArray &out) : m_out(out) {}

    void write(unsigned code, int size)
    {
        m_acc |= uint64_t(code) << m_bits;
        m_bits += size;
        while (m_bits >= 8) {
            m_block[m_fill++] = uint8_t(m_acc);
            m_acc >>= 8;
            m_bits -= 8;
            if (m_fill == 255)
                emitBlock();
        }
    }

    void flush()
    {
        if (m_bits > 0) {
            m_block[m_fill++] = uint8_t(m_acc);
            m_acc = 0;
            m_bits = 0;
            if (m_fill == 255)
                emitBlock();
        }
        if (m_fill > 0)
            emitBlock();
        m_out.append('\0');
    }

private:
    void emitBlock()
    {
        m_out.append(char(m_fill));
        m_out.append(reinterpret_cast<const char *>(m_block), m_fill);
        m_fill = 0;
    }

    QByteArray &m_out;
    uint64_t m_acc = 0;
    int m_bits = 0;
    uint8_t m_block[255];
    int m_fill = 0;
};

struct EncodeTables
{
    std::array<uint16_t, HashSlots> slot;
    std::array<uint16_t, MaxCodes> prefix{};
    std::array<uint8_t, MaxCodes> suffix{};
};

inline uint32_t startHash(unsigned d) { return d * 301 + 903; }

} // namespace

void EncodeLZW(QByteArray &out, const LzwSource &src, bool interlaced, const GifProgress &progress)
{
    try {
        const int bpp = src.bitsPerPixel == 1 ? 1 : src.bitsPerPixel == 4 ? 4 : 8;
        const int s0 = bpp == 1 ? 3 : bpp + 1;
        const uint8_t mask = uint8_t((1u << bpp) - 1);
        out.append(char(s0 - 1));
        const unsigned clear = 1u << (s0 - 1);
        const unsigned eoi = clear + 1;
        unsigned last = eoi;
        int codeSize = s0;
        unsigned capacity = 1u << s0;

        auto tables = std::make_unique<EncodeTables>();
        auto &slot = tables->slot;
        slot.fill(EmptySlot);
        CodeWriter writer(out);
        writer.write(clear, codeSize);
        if (progress)
            progress(0, 0, QString());

        unsigned prefix = 0;
        uint32_t hash = 0;
        unsigned k = 0;
        int lastPercent = 0;
        int row = 0;
        int pass = 0;
        for (int done = 0; done < src.height; ++done) {
            const uchar *p = src.bits + qsizetype(row) * src.stride;
            for (int x = 0; x < src.width; ++x) {
                const unsigned d = p[x] & mask;
                ++k;
                if (k == 1) {
                    prefix = d;
                    hash = startHash(d);
                    continue;
                }
                hash = ((d + k + 4) * hash) % HashSlots;
                unsigned i = hash;
                for (;;) {
                    const uint16_t e = slot[i];
                    if (e == EmptySlot)
                        break;
                    if (tables->prefix[e] == prefix && tables->suffix[e] == d)
                        break;
                    if (++i == HashSlots)
                        i = 0;
                }
                if (slot[i] != EmptySlot) {
                    prefix = slot[i];
                    continue;
                }
                writer.write(prefix, codeSize);
                ++last;
                tables->prefix[last] = uint16_t(prefix);
                tables->suffix[last] = uint8_t(d);
                slot[i] = uint16_t(last);
                prefix = d;
                hash = startHash(d);
                k = 1;
                if (last == capacity) {
                    capacity <<= 1;
                    ++codeSize;
                } else if (last >= 4094) {
                    // Reset before the table fills, so no code above 4094 is assigned.
                    writer.write(prefix, codeSize);
                    writer.write(clear, codeSize);
                    k = 0;
                    last = eoi;
                    codeSize = s0;
                    capacity = 1u << s0;
                    slot.fill(EmptySlot);
                }
            }
            row = interlaced ? NextInterlacedRow(row, src.height, pass) : row + 1;
            if (progress) {
                const int percent = (interlaced ? std::min(row, src.height) : done + 1) * 100 / src.height;
                if (percent != lastPercent) {
                    lastPercent = percent;
                    progress(1, percent, QString());
                }
            }
        }
        // After a reset on the very last pixel its code is already out.
        if (k > 0)
            writer.write(prefix, codeSize);
        writer.write(eoi, codeSize);
        writer.flush();
        if (progress)
            progress(2, 100, QString());
    } catch (const std::exception &e) {
        reportFailure(progress, e);
        throw;
    }
}
