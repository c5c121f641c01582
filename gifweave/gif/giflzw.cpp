#include "gifweave/gif/giflzw.h"

#include "gifweave/gif/giferror.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int MaxCodes = 4096;
constexpr int StackLimit = 4096;

void reportFailure(const GifProgress& progress, const std::exception& e)
{
    if (progress)
        progress(2, 0, QString::fromUtf8(e.what()));
}

// Reads codes least significant bit first. The sub-blocks' bytes are laid
// end to end in a window of a fixed size, refilled as the codes are read,
// so a code is one unaligned load and a large frame's data is not copied
// whole. A sub-block that runs past the end of the data ends them: reading
// beyond it fails like reading past the end.
class CodeReader {
public:
    static constexpr size_t Window = 64 * 1024;
    static constexpr size_t Pad = 8; // zero bytes after the last one, for the unaligned loads

    CodeReader(const uchar* begin, const uchar* end)
        : m_begin(begin)
        , m_p(begin)
        , m_end(end)
        , m_window(std::min<size_t>(Window, size_t(std::max<qsizetype>(end - begin, 1))))
        , m_bytes(new uint8_t[m_window + Pad])
    {
        fill(0);
    }

    // False when the data ran out before the code was complete.
    bool read(int size, unsigned& code)
    {
        if (m_bitPos + uint64_t(size) > m_limitBits && !refill(size))
            return false;
        uint64_t w;
        std::memcpy(&w, m_bytes.get() + (m_bitPos >> 3), 8);
        code = unsigned(w >> (m_bitPos & 7)) & ((1u << size) - 1);
        m_bitPos += uint64_t(size);
        return true;
    }

    // How far the reading is, by the bytes of the data behind it.
    int percentDone() const
    {
        const qsizetype all = m_end - m_begin;
        if (all <= 0)
            return 100;
        const qsizetype behind = (m_p - m_begin) - qsizetype(m_have - (m_bitPos >> 3));
        return int(std::clamp<qsizetype>(behind, 0, all) * 100 / all);
    }

    // For the decoding loop, which keeps the position in a register: codes
    // up to limitBits() can be loaded from bytes(); past it, refill().
    const uint8_t* bytes() const { return m_bytes.get(); }
    uint64_t limitBits() const { return m_limitBits; }
    uint64_t bitPos() const { return m_bitPos; }
    void setBitPos(uint64_t pos) { m_bitPos = pos; }

    // Moves the unread bytes to the front and reads more; false when a
    // code of `size` bits is not there even so.
    bool refill(int size)
    {
        const size_t consumed = size_t(m_bitPos >> 3);
        const size_t left = m_have - consumed;
        std::memmove(m_bytes.get(), m_bytes.get() + consumed, left);
        m_bitPos &= 7;
        fill(left);
        return m_bitPos + uint64_t(size) <= m_limitBits;
    }

private:
    void fill(size_t have)
    {
        while (have < m_window && m_p < m_end) {
            if (m_blockLeft == 0) {
                const int n = *m_p++;
                if (n > m_end - m_p) {
                    m_p = m_end;
                    break;
                }
                m_blockLeft = size_t(n);
                continue;
            }
            const size_t n = std::min<size_t>(m_blockLeft, m_window - have);
            std::memcpy(m_bytes.get() + have, m_p, n);
            have += n;
            m_p += n;
            m_blockLeft -= n;
        }
        m_have = have;
        std::memset(m_bytes.get() + have, 0, Pad);
        // While more data may follow, the last bytes of a window may be a
        // code that goes on in the next one.
        const bool more = m_p < m_end;
        m_limitBits = uint64_t(more ? have - std::min(have, Pad) : have) * 8;
    }

    const uchar* m_begin;
    const uchar* m_p; // the next byte of the data to lay into the window
    const uchar* m_end;
    size_t m_blockLeft = 0; // bytes of the current sub-block not yet in the window
    size_t m_window;
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_have = 0;
    uint64_t m_limitBits = 0;
    uint64_t m_bitPos = 0;
};

// A code's string: where it lies (earlier output, or the pool of single
// pixels) and how long it is. Literal codes point into the pool, so every
// code copies the same way and the decoder does not branch on the mix of
// single pixels and strings that noise brings.
struct DecodeEntry {
    const uint8_t* source;
    uint16_t length; // 0: not known as output, take the walk
    uint16_t prefix; // the classic chain, walked only for damaged data
    uint8_t suffix;
};

// Bytes the fast copy writes at most past a string: the output needs
// that much room after its last pixel.
constexpr uint32_t CopySpan = uint32_t(LzwTargetSlack);

// Left uninitialised: a frame reads only the entries it wrote, and reads
// those it did not write as zero (see written below). Clearing the tables
// for every frame was most of the time of an animation of small frames.
struct DecodeTables {
    std::array<DecodeEntry, MaxCodes> entry;
    std::array<uint8_t, StackLimit + 1> stack;
    // Pixel c & mask at index c, and room for a whole copy after the last.
    std::array<uint8_t, 512 + CopySpan> pool;
    // The literal entries and the pool as set for this code size and mask;
    // entries past them are overwritten by every frame.
    int literalsFor = -1;
};

// Tables kept for the next frame. A decode or encode started from a
// progress handler inside another one takes tables of its own.
template <class Tables>
class TablesLease {
public:
    TablesLease()
    {
        auto& spare = pool();
        if (spare) {
            m_tables = std::move(spare);
        } else {
            m_tables.reset(new Tables);
        }
    }
    ~TablesLease()
    {
        auto& spare = pool();
        if (!spare)
            spare = std::move(m_tables);
    }
    TablesLease(const TablesLease&) = delete;
    TablesLease& operator=(const TablesLease&) = delete;
    Tables& operator*() const { return *m_tables; }
    Tables* operator->() const { return m_tables.get(); }

private:
    static std::unique_ptr<Tables>& pool()
    {
        thread_local std::unique_ptr<Tables> spare;
        return spare;
    }
    std::unique_ptr<Tables> m_tables;
};

// Copies a string of earlier output. Where the buffer has room after the
// string, whole words are moved: the source ends at or before the
// destination, and every load comes before the stores, so the bytes it
// needs are never overwritten.
inline void copyString(uint8_t* to, const uint8_t* from, uint32_t n, uint32_t slack)
{
    if (n <= 8 && slack >= 8) {
        uint64_t w;
        std::memcpy(&w, from, 8);
        std::memcpy(to, &w, 8);
    } else if (n <= 16 && slack >= 16) {
        uint64_t w0, w1;
        std::memcpy(&w0, from, 8);
        std::memcpy(&w1, from + 8, 8);
        std::memcpy(to, &w0, 8);
        std::memcpy(to + 8, &w1, 8);
    } else if (n > 16) {
        std::memcpy(to, from, n);
    } else {
        for (uint32_t i = 0; i < n; ++i)
            to[i] = from[i];
    }
}

// The rows of a frame decoded in the order they arrive, moved in place to
// where interlacing puts them: each cycle of the row order is followed
// with one row held aside, so no second frame-sized buffer is needed.
void deinterlaceInPlace(uint8_t* bits, int width, int height)
{
    if (height < 2 || width <= 0)
        return;
    // arrival[r]: the row of arrival that belongs at row r.
    std::vector<int> arrival(static_cast<size_t>(height));
    int row = 0;
    int pass = 0;
    for (int i = 0; i < height; ++i) {
        arrival[size_t(row)] = i;
        row = NextInterlacedRow(row, height, pass);
    }
    std::vector<uint8_t> held(static_cast<size_t>(width));
    std::vector<bool> done(static_cast<size_t>(height), false);
    const size_t w = size_t(width);
    for (int start = 0; start < height; ++start) {
        if (done[size_t(start)] || arrival[size_t(start)] == start) {
            done[size_t(start)] = true;
            continue;
        }
        std::memcpy(held.data(), bits + size_t(start) * w, w);
        int at = start;
        for (;;) {
            done[size_t(at)] = true;
            const int from = arrival[size_t(at)];
            if (from == start) {
                std::memcpy(bits + size_t(at) * w, held.data(), w);
                break;
            }
            std::memcpy(bits + size_t(at) * w, bits + size_t(from) * w, w);
            at = from;
        }
    }
}

// Rows of the output in the order they arrive: the frame's rows one after
// another, or in interlace order.
void scatterRows(const uint8_t* linear, const LzwTarget& t, bool interlaced)
{
    int row = 0;
    int pass = 0;
    const size_t width = size_t(t.width);
    for (int i = 0; i < t.height && row < t.height; ++i) {
        uint8_t* to = t.bits + qsizetype(row) * t.stride;
        const uint8_t* from = linear + qsizetype(i) * t.width;
        // Narrow rows byte by byte: a call per row of a picture one pixel
        // wide cost more than its decoding.
        if (width < 16) {
            for (size_t x = 0; x < width; ++x)
                to[x] = from[x];
        } else {
            std::memcpy(to, from, width);
        }
        row = interlaced ? NextInterlacedRow(row, t.height, pass) : row + 1;
    }
}

// The codes of one frame into `out` (total pixels, `limit` writable bytes
// from out). With Roomy the buffer has CopySpan bytes past the last pixel
// and every string is copied in whole words.
template <bool Roomy, bool Report>
bool decodeCodes(CodeReader& reader, int m, uint8_t mask, uint8_t* const out, const uint32_t total, const uint32_t limit,
                 bool tolerant, const GifProgress& progress)
{
    const unsigned clear = 1u << m;
    const unsigned eoi = clear + 1;
    bool damaged = false;

    const TablesLease<DecodeTables> tables;
    DecodeEntry* const entry = (*tables).entry.data();
    uint8_t* const stack = (*tables).stack.data();
    uint8_t* const pool = (*tables).pool.data();
    const int literalsFor = (m << 8) | mask;
    if ((*tables).literalsFor != literalsFor) {
        for (unsigned c = 0; c < clear; ++c) {
            pool[c] = uint8_t(c) & mask;
            entry[c] = {pool + c, 1, 0, uint8_t(uint8_t(c) & mask)};
        }
        (*tables).literalsFor = literalsFor;
    }
    // Entries from max(written, nextFree) on were not written by this
    // frame: they read as zero.
    unsigned written = clear + 2;
    entry[clear] = entry[eoi] = {pool, 0, 0, 0};

    int codeSize = m + 1;
    unsigned nextFree = clear + 2;
    // No previous code: the state at the start and after a clear code.
    // A stream that does not begin with a clear code decodes too.
    bool havePrev = false;
    unsigned prev = 0;
    unsigned prevLen = 0; // 0: the previous code's string is not a table string
    uint32_t prevStart = 0;
    int lastPercent = 0;
    unsigned codesSinceReport = 0;
    uint32_t pos = 0;

    // Word copies write past the end of their string. When the codes end
    // before the picture does, the pixels after the last string must stay
    // as the caller left them (zero), also when the decoding fails.
    struct ClearScribbles {
        uint8_t* out;
        const uint32_t& pos;
        uint32_t total, limit;
        ~ClearScribbles()
        {
            if (pos < total)
                std::memset(out + pos, 0, std::min(limit, pos + CopySpan) - pos);
        }
    } clearScribbles {out, pos, total, limit};

    const uint8_t* const bytes = reader.bytes();
    uint64_t limitBits = reader.limitBits();
    uint64_t bitPos = reader.bitPos();
    // Every 256 codes: a division for each code slowed the window's
    // opening, which always reports.
    const auto reportProgress = [&] {
        reader.setBitPos(bitPos);
        const int percent = reader.percentDone();
        if (percent != lastPercent) {
            lastPercent = percent;
            progress(1, percent, QString());
        }
    };
    unsigned codeMask = (1u << codeSize) - 1;
    while (pos < total) {
        if (bitPos + uint64_t(codeSize) > limitBits) [[unlikely]] {
            reader.setBitPos(bitPos);
            if (!reader.refill(codeSize))
                throw GifError(GifMessage::StreamRead);
            bitPos = reader.bitPos();
            limitBits = reader.limitBits();
        }
        uint64_t word;
        std::memcpy(&word, bytes + (bitPos >> 3), 8);
        const unsigned c = unsigned(word >> (bitPos & 7)) & codeMask;
        bitPos += uint64_t(codeSize);
        if (unsigned(c - clear) <= 1u) [[unlikely]] {
            if (c == eoi)
                break;
            written = std::max(written, nextFree);
            codeSize = m + 1;
            codeMask = (1u << codeSize) - 1;
            nextFree = clear + 2;
            havePrev = false;
            continue;
        }
        if (c < clear) {
            // A single pixel, the most common code in noise, on its own
            // short path: it always fits and always makes a table string.
            const uint8_t pixel = uint8_t(c) & mask;
            out[pos] = pixel;
            if (havePrev && nextFree < unsigned(MaxCodes)) [[likely]] {
                entry[nextFree] = {out + prevStart, uint16_t(prevLen ? prevLen + 1 : 0), uint16_t(prev), pixel};
                if (++nextFree > codeMask && codeSize < 12) {
                    ++codeSize;
                    codeMask = (1u << codeSize) - 1;
                }
            }
            havePrev = true;
            prev = c;
            prevStart = pos;
            prevLen = 1;
            ++pos;
            if (Report && (++codesSinceReport & 255) == 0) [[unlikely]]
                reportProgress();
            continue;
        }
        const uint32_t room = total - pos;
        uint8_t* const to = out + pos;
        if (!havePrev) [[unlikely]] {
            // Only a single pixel or a code that is no string yet: a
            // table string here is stale or damaged data.
            to[0] = uint8_t(c) & mask;
            prev = c;
            prevStart = pos;
            prevLen = c < clear ? 1 : 0;
            havePrev = true;
            ++pos;
            continue;
        }

        unsigned len; // length of this code's string
        unsigned known; // its length as a table string, 0 when it is not one
        const DecodeEntry& e = entry[c];
        if (c < nextFree && e.length) [[likely]] {
            len = known = e.length;
            const uint32_t n = std::min<uint32_t>(len, room);
            if constexpr (Roomy) {
                uint64_t w0, w1;
                std::memcpy(&w0, e.source, 8);
                std::memcpy(&w1, e.source + 8, 8);
                std::memcpy(to, &w0, 8);
                std::memcpy(to + 8, &w1, 8);
                if (n > CopySpan) [[unlikely]]
                    std::memcpy(to + CopySpan, e.source + CopySpan, n - CopySpan);
            } else {
                copyString(to, e.source, n, limit - pos);
            }
        } else if (c >= nextFree && prevLen) {
            // KwKwK: the previous string and its own first pixel. A code
            // past the next free one is read the same way but is no
            // table string afterwards.
            len = prevLen + 1;
            known = c == nextFree ? len : 0;
            const uint8_t first = out[prevStart];
            copyString(to, out + prevStart, std::min<uint32_t>(prevLen, room), limit - pos);
            if (len <= room)
                to[prevLen] = first;
        } else {
            // A chain through codes that were never defined: the bounded
            // walk, which stops prefix cycles of stale entries.
            unsigned sp = 0;
            unsigned code = c;
            if (c >= nextFree) {
                stack[sp++] = out[prevStart];
                code = prev;
            }
            for (;;) {
                if (sp >= StackLimit) {
                    if (!tolerant)
                        throw GifError(GifMessage::CorruptData);
                    damaged = true;
                    break;
                }
                if (code < clear) {
                    stack[sp++] = uint8_t(code) & mask;
                    break;
                }
                if (code >= std::max(written, nextFree)) {
                    stack[sp++] = 0;
                    code = 0;
                    continue;
                }
                stack[sp++] = entry[code].suffix;
                code = entry[code].prefix;
            }
            if (damaged)
                break;
            len = sp;
            known = 0;
            const uint32_t n = std::min<uint32_t>(len, room);
            for (uint32_t i = 0; i < n; ++i)
                to[i] = stack[sp - 1 - i];
        }

        // A full table (4096 codes) takes no more entries and keeps 12-bit codes.
        if (nextFree < unsigned(MaxCodes)) [[likely]] {
            // The previous string and this one's first pixel lie one after
            // the other in the output.
            entry[nextFree] = {out + prevStart, uint16_t(prevLen && prevLen < MaxCodes ? prevLen + 1 : 0),
                               uint16_t(prev), to[0]};
            if (++nextFree > codeMask && codeSize < 12) {
                ++codeSize;
                codeMask = (1u << codeSize) - 1;
            }
        }
        prev = c;
        prevStart = pos;
        prevLen = known;
        pos += std::min<uint32_t>(len, room);
        if (Report && (++codesSinceReport & 255) == 0) [[unlikely]]
            reportProgress();
    }
    return damaged;
}

} // namespace

int NextInterlacedRow(int row, int height, int& pass)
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

bool DecodeLZW(QByteArrayView data, const LzwTarget& target, bool interlaced, int pixelBits,
               bool tolerant, const GifProgress& progress)
{
    const bool empty = target.width <= 0 || target.height <= 0;
    const uint32_t total = empty ? 0 : uint32_t(target.width) * uint32_t(target.height);
    // Strings are copied from earlier output, so the output must be one run
    // of pixels: the target itself when its rows follow each other (an
    // interlaced frame's rows are put in their places afterwards, in the
    // target), else a scratch buffer spread into the rows at the end.
    const bool direct = target.stride == target.width;
    std::vector<uint8_t> scratch;
    if (!direct && !empty)
        scratch.assign(total + CopySpan, 0);
    uint8_t* const out = direct ? target.bits : scratch.data();
    const uint32_t slack = direct ? uint32_t(std::clamp<qsizetype>(target.slack, 0, CopySpan)) : CopySpan;
    const uint32_t limit = total + slack; // end of the buffer
    struct Flush {
        const std::vector<uint8_t>& scratch;
        const LzwTarget& target;
        bool interlaced;
        bool direct;
        ~Flush()
        {
            if (!scratch.empty())
                scatterRows(scratch.data(), target, interlaced);
            else if (direct && interlaced)
                deinterlaceInPlace(target.bits, target.width, target.height);
        }
    } flush {scratch, target, interlaced, direct && !empty};

    try {
        if (progress)
            progress(0, 0, QString());
        const auto* begin = reinterpret_cast<const uchar*>(data.data());
        const auto* end = begin + data.size();
        if (begin == end)
            throw GifError(GifMessage::StreamRead);

        int m = *begin;
        const uint8_t mask = uint8_t((1u << std::clamp(pixelBits, 1, 8)) - 1);
        CodeReader reader(begin + 1, end);
        if (m < 2 || m > 9) {
            if (!tolerant)
                throw GifError(GifMessage::CodeSizeRange);
            m = std::clamp(m, 2, 9);
            const unsigned clear = 1u << m;
            const unsigned eoi = clear + 1;
            // A wrong code size: only the first pixel after a clear code is taken.
            bool written = false;
            uint32_t pos = 0;
            unsigned c;
            while (pos < total) {
                if (!reader.read(m + 1, c))
                    throw GifError(GifMessage::StreamRead);
                if (c == eoi)
                    break;
                if (c == clear) {
                    written = false;
                    continue;
                }
                if (written)
                    break;
                out[pos++] = uint8_t(c) & mask;
                written = true;
            }
            if (progress)
                progress(2, 100, QString());
            return true;
        }

        bool damaged;
        if (progress)
            damaged = slack >= CopySpan ? decodeCodes<true, true>(reader, m, mask, out, total, limit, tolerant, progress)
                                        : decodeCodes<false, true>(reader, m, mask, out, total, limit, tolerant, progress);
        else
            damaged = slack >= CopySpan ? decodeCodes<true, false>(reader, m, mask, out, total, limit, tolerant, progress)
                                        : decodeCodes<false, false>(reader, m, mask, out, total, limit, tolerant, progress);
        if (progress)
            progress(2, 100, QString());
        return damaged;
    } catch (const std::exception& e) {
        reportFailure(progress, e);
        throw;
    }
}

namespace {

constexpr int HashSlots = 17777;
constexpr uint16_t EmptySlot = 0xFFFF;

// Packs codes least significant bit first into 255-byte sub-blocks.
class CodeWriter {
public:
    explicit CodeWriter(QByteArray& out)
        : m_out(out)
    {
    }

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
        m_out.append(reinterpret_cast<const char*>(m_block), m_fill);
        m_fill = 0;
    }

    QByteArray& m_out;
    uint64_t m_acc = 0;
    int m_bits = 0;
    uint8_t m_block[255];
    int m_fill = 0;
};

// Kept from frame to frame like the decoder's: only the slots a frame
// filled are emptied again, since allocating and clearing the whole table
// for every frame was most of the time of an animation of tiny frames.
// prefix and suffix are read only through a filled slot.
struct EncodeTables {
    std::array<uint16_t, HashSlots> slot;
    std::array<uint16_t, MaxCodes> prefix;
    std::array<uint8_t, MaxCodes> suffix;
    std::array<uint16_t, MaxCodes> filled; // the slots filled since the last emptying
    int filledCount = 0;

    EncodeTables() { slot.fill(EmptySlot); }

    void fill(unsigned at, unsigned code)
    {
        slot[at] = uint16_t(code);
        filled[size_t(filledCount++)] = uint16_t(at);
    }

    void empty()
    {
        for (int n = 0; n < filledCount; ++n)
            slot[filled[size_t(n)]] = EmptySlot;
        filledCount = 0;
    }
};

inline uint32_t startHash(unsigned d) { return d * 301 + 903; }

} // namespace

void EncodeLZW(QByteArray& out, const LzwSource& src, bool interlaced, const GifProgress& progress)
{
    try {
        const int bpp = src.bitsPerPixel == 1 ? 1 : src.bitsPerPixel == 4 ? 4
                                                                          : 8;
        const int s0 = bpp == 1 ? 3 : bpp + 1;
        const uint8_t mask = uint8_t((1u << bpp) - 1);
        out.append(char(s0 - 1));
        const unsigned clear = 1u << (s0 - 1);
        const unsigned eoi = clear + 1;
        unsigned last = eoi;
        int codeSize = s0;
        unsigned capacity = 1u << s0;

        const TablesLease<EncodeTables> tables;
        // What an encode that was stopped by its progress handler left.
        tables->empty();
        const auto& slot = tables->slot;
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
            const uchar* p = src.bits + qsizetype(row) * src.stride;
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
                tables->fill(i, last);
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
                    tables->empty();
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
    } catch (const std::exception& e) {
        reportFailure(progress, e);
        throw;
    }
}
