#include "editor/documents/documenttext.h"

#include "platform/core/codec.h"
#include "platform/core/textfile.h"

#include <QStringDecoder>
#include <QtEndian>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace DocumentText {

namespace {

using Utf16 = FileFormat::Utf16;

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// The editor's form of a file's text: LF line ends, the final line break
// ending the last line rather than starting an empty one.
QString editorForm(QString text)
{
    // In place and in one pass: large pages open often.
    if (const qsizetype first = text.indexOf(u'\r'); first >= 0) {
        QChar* d = text.data();
        const qsizetype n = text.size();
        qsizetype w = first;
        for (qsizetype r = first; r < n; ++r) {
            if (d[r] == u'\r') {
                d[w++] = u'\n';
                if (r + 1 < n && d[r + 1] == u'\n')
                    ++r;
            } else {
                d[w++] = d[r];
            }
        }
        text.truncate(w);
    }
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// Code page 1250 bytes of every character, with the six letters already in
// ISO-8859-2 for the "iso" table; -1 for a character the code page lacks.
struct CodeTable {
    std::vector<qint16> win;
    std::vector<qint16> iso;
};
const CodeTable& codeTable()
{
    static const CodeTable tables = [] {
        CodeTable t {std::vector<qint16>(0x10000, -1), std::vector<qint16>(0x10000, -1)};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QByteArray one(&byte, 1);
            const char16_t c = Codec::decode1250(one).at(0).unicode();
            t.win[c] = qint16(b);
            t.iso[c] = qint16(static_cast<unsigned char>(Codec::cp1250ToIso(one).at(0)));
        }
        return t;
    }();
    return tables;
}

} // namespace

namespace {

// Whole characters of the editor's UTF-8 bytes from `s` until at least
// `stop` into `d`, in the code page of the table; nullptr when one is
// outside it.
const unsigned char* encodeStretch(const unsigned char* s, const unsigned char* stop, const unsigned char* end,
                                   const qint16* table, char*& d)
{
    while (s < stop) {
#if defined(__SSE2__)
        // Sixteen bytes copied at a time, then kept only as far as the first
        // high bit or line end among them; the buffer has room for the rest.
        const __m128i lf = _mm_set1_epi8('\n');
        while (stop - s >= 16) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), w);
            const unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(w, _mm_cmpeq_epi8(w, lf))));
            if (mask) {
                const int plain = __builtin_ctz(mask);
                s += plain;
                d += plain;
                break;
            }
            s += 16;
            d += 16;
        }
#else
        // Eight plain bytes at a time: no high bit and no line end among them.
        while (stop - s >= 8) {
            quint64 w;
            std::memcpy(&w, s, 8);
            const quint64 lf = w ^ 0x0A0A0A0A0A0A0A0AULL;
            const quint64 hasLf = (lf - 0x0101010101010101ULL) & ~lf & 0x8080808080808080ULL;
            if ((w & 0x8080808080808080ULL) | hasLf)
                break;
            std::memcpy(d, s, 8);
            d += 8;
            s += 8;
        }
#endif
        if (s >= stop)
            break;
        const unsigned lead = *s;
        if (lead < 0x80) {
            if (lead == '\n')
                *d++ = '\r';
            *d++ = char(lead);
            ++s;
            continue;
        }
        // Two and three bytes reach every character of the code page.
        unsigned code;
        if ((lead & 0xE0) == 0xC0 && end - s >= 2 && (s[1] & 0xC0) == 0x80) {
            code = ((lead & 0x1F) << 6) | (s[1] & 0x3F);
            s += 2;
        } else if ((lead & 0xF0) == 0xE0 && end - s >= 3 && (s[1] & 0xC0) == 0x80 && (s[2] & 0xC0) == 0x80) {
            code = ((lead & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
            s += 3;
        } else {
            return nullptr;
        }
        const qint16 b = table[code];
        if (b < 0)
            return nullptr;
        *d++ = char(b);
    }
    return s;
}

const qint16* tableFor(bool iso) { return (iso ? codeTable().iso : codeTable().win).data(); }

// The editor's UTF-8 bytes as they are, with CR before every LF.
char* copyStretch(const unsigned char* s, const unsigned char* stop, char* d)
{
    while (s < stop) {
        const auto* lf = static_cast<const unsigned char*>(std::memchr(s, '\n', std::size_t(stop - s)));
        const unsigned char* to = lf ? lf : stop;
        std::memcpy(d, s, std::size_t(to - s));
        d += to - s;
        s = to;
        if (lf) {
            *d++ = '\r';
            *d++ = '\n';
            ++s;
        }
    }
    return d;
}

#if defined(__x86_64__)
// Where the processor compresses and expands bytes (AVX-512 VBMI2), 64
// bytes go at a time: plain bytes, line ends and the two-byte letters
// U+0080..U+017F (all the code page's letters but five accents) without a
// branch for each character. Any other block takes the narrow road.
#define WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi2,popcnt")))
// GCC 12 takes the unused operand its own AVX-512 intrinsics leave undefined
// for an uninitialised value.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

bool wideRoad()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2")
        && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    return has;
}

// The code page's byte for U+0080 + i (i < 256), 0 where it has none.
struct WideTable {
    alignas(64) unsigned char bytes[256];
};
const WideTable& wideTableFor(bool iso)
{
    static const auto make = [](const qint16* table) {
        WideTable w;
        for (int i = 0; i < 256; ++i)
            w.bytes[i] = table[0x80 + i] < 0 ? 0 : static_cast<unsigned char>(table[0x80 + i]);
        return w;
    };
    static const WideTable isoTable = make(tableFor(true));
    static const WideTable winTable = make(tableFor(false));
    return iso ? isoTable : winTable;
}

// `kept` bytes of c, an LF at each bit of lfs, written with CR before each
// LF; d moves past them (64 bytes of room past the end are overwritten).
WIDE_TARGET void storeWithCr(__m512i c, int kept, quint64 lfs, char*& d)
{
    if (!lfs) {
        _mm512_storeu_si512(d, c);
        d += kept;
        return;
    }
    const __m512i cr = _mm512_set1_epi8('\r');
    for (int half = 0; half < 2 && kept > 32 * half; ++half) {
        const int n = std::min(kept - 32 * half, 32);
        const quint64 ends = quint32(lfs >> (32 * half));
        // Two bits a byte, a CR's and its own: the CR's kept only before an LF.
        const quint64 own = _pext_u64(0xAAAAAAAAAAAAAAAAULL, 0xAAAAAAAAAAAAAAAAULL | _pdep_u64(ends, 0x5555555555555555ULL));
        const __m512i from = half ? _mm512_shuffle_i64x2(c, c, 0xEE) : c;
        _mm512_storeu_si512(d, _mm512_mask_blend_epi8(own, cr, _mm512_maskz_expand_epi8(own, from)));
        d += n + int(_mm_popcnt_u64(ends));
    }
}

WIDE_TARGET const unsigned char* encodeWide(const unsigned char* s, const unsigned char* stop,
                                            const unsigned char* end, const qint16* table, const WideTable& wide,
                                            char*& d)
{
    const __m512i lf = _mm512_set1_epi8('\n');
    const __m512i firstLead = _mm512_set1_epi8(char(0xC2));
    // Each byte beside the one before it.
    const __m512i before = _mm512_set_epi8(62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44,
                                           43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25,
                                           24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4,
                                           3, 2, 1, 0, 0);
    const __m512i* const part = reinterpret_cast<const __m512i*>(wide.bytes);
    while (stop - s >= 64) {
        const __m512i x = _mm512_loadu_si512(s);
        const quint64 high = _mm512_movepi8_mask(x);
        const quint64 lfs = _mm512_cmpeq_epi8_mask(x, lf);
        if (!(high | lfs)) {
            _mm512_storeu_si512(d, x);
            s += 64;
            d += 64;
            continue;
        }
        quint64 lead = _mm512_cmpeq_epi8_mask(_mm512_and_si512(x, _mm512_set1_epi8(char(0xE0))),
                                              _mm512_set1_epi8(char(0xC0)));
        const quint64 cont = _mm512_cmpeq_epi8_mask(_mm512_and_si512(x, _mm512_set1_epi8(char(0xC0))),
                                                    _mm512_set1_epi8(char(0x80)));
        // A letter begun on the last byte waits for the next block.
        const quint64 valid = (lead >> 63) ? ~0ULL >> 1 : ~0ULL;
        lead &= valid;
        const quint64 near = _mm512_cmplt_epu8_mask(_mm512_sub_epi8(x, firstLead), _mm512_set1_epi8(4));
        // Lead C2..C5 and continuation: (lead - C2) << 6 | (continuation & 3F).
        const __m512i index = _mm512_or_si512(
            _mm512_and_si512(_mm512_slli_epi16(_mm512_sub_epi8(_mm512_permutexvar_epi8(before, x), firstLead), 6),
                             _mm512_set1_epi8(char(0xC0))),
            _mm512_and_si512(x, _mm512_set1_epi8(0x3F)));
        const __m512i value = _mm512_mask_blend_epi8(_mm512_movepi8_mask(index),
                                                     _mm512_permutex2var_epi8(part[0], index, part[1]),
                                                     _mm512_permutex2var_epi8(part[2], index, part[3]));
        const quint64 missing = _mm512_cmpeq_epi8_mask(value, _mm512_setzero_si512());
        // Only whole two-byte letters led by C2..C5 that the code page holds.
        if ((cont & valid) != (lead << 1) || (high & valid & ~(lead | cont)) || (lead & ~near)
            || (cont & valid & missing)) {
            const unsigned char* reached = encodeStretch(s, s + 64, end, table, d);
            if (!reached)
                return nullptr;
            s = reached;
            continue;
        }
        const quint64 keep = valid & ~lead;
        storeWithCr(_mm512_maskz_compress_epi8(keep, _mm512_mask_blend_epi8(cont, x, value)),
                    int(_mm_popcnt_u64(keep)), _pext_u64(lfs & valid, keep), d);
        s += _mm_popcnt_u64(valid);
    }
    return encodeStretch(s, stop, end, table, d);
}

WIDE_TARGET char* copyWide(const unsigned char* s, const unsigned char* stop, char* d)
{
    const __m512i lf = _mm512_set1_epi8('\n');
    for (; stop - s >= 64; s += 64) {
        const __m512i x = _mm512_loadu_si512(s);
        storeWithCr(x, 64, _mm512_cmpeq_epi8_mask(x, lf), d);
    }
    return copyStretch(s, stop, d);
}
#pragma GCC diagnostic pop
#endif

// Encodes [from, to) into d (room for twice its size and 64 bytes more) as
// far as the end of its piece, moving d past what it wrote; false for a
// character it cannot write.
using StretchEncoder
    = std::function<bool(const unsigned char* from, const unsigned char* to, const unsigned char* end, char*& d)>;

// Writes `lead` and then the editor's bytes, the first piece and the second,
// encoded stretch by stretch into one small buffer, with CR LF after the
// last line, in one pass through TextFile::writeInPieces, whole or not at
// all. One thread and a buffer that stays in the caches: fresh memory for a
// ring of buffers, and threads sharing it, cost more than the encoding.
bool writeStretches(const QString& path, const Utf8Pieces& utf8, QByteArrayView lead, const StretchEncoder& encode,
                    bool* fits, QString* error)
{
    *fits = true;
    error->clear();
    constexpr qsizetype kStretch = 128 << 10;
    const qsizetype size = utf8.first.size() + utf8.second.size();
    const std::unique_ptr<char[]> buffer(size == 0 ? nullptr : new char[2 * std::min(kStretch, size) + 64]);
    const QByteArrayView pieces[] = {utf8.first, utf8.second};
    // The file's last line break goes after the last piece with bytes.
    const int last = utf8.second.isEmpty() ? 0 : 1;
    const auto produce = [&](const TextFile::PieceWriter& write) {
        if (!lead.isEmpty() && !write(lead))
            return false;
        for (int i = 0; i <= last; ++i) {
            const auto* const begin = reinterpret_cast<const unsigned char*>(pieces[i].constData());
            const auto* const end = begin + pieces[i].size();
            for (const unsigned char* s = begin; s < end;) {
                // Each stretch ends where a character starts (a run of more
                // continuation bytes than a character has is refused anyway).
                const unsigned char* to = std::min(s + kStretch, end);
                for (int k = 0; k < 3 && to < end && (*to & 0xC0) == 0x80; ++k)
                    ++to;
                char* d = buffer.get();
                if (!encode(s, to, end, d)) {
                    *fits = false;
                    return false;
                }
                if (to == end && i == last) {
                    *d++ = '\r';
                    *d++ = '\n';
                }
                if (!write(QByteArrayView(buffer.get(), d - buffer.get())))
                    return false;
                s = to;
            }
        }
        return true;
    };
    return TextFile::writeInPieces(path, produce, error);
}

} // namespace

bool writeCodePage(const QString& path, QByteArrayView utf8, bool iso, bool* fits, QString* error)
{
    return writeCodePage(path, Utf8Pieces {utf8, {}}, iso, fits, error);
}

bool writeCodePage(const QString& path, const Utf8Pieces& utf8, bool iso, bool* fits, QString* error)
{
    const qint16* const table = tableFor(iso);
    // A character running over a stretch's end could only be a faulty one.
#if defined(__x86_64__)
    if (wideRoad()) {
        const WideTable& wide = wideTableFor(iso);
        return writeStretches(
            path, utf8, {},
            [table, &wide](const unsigned char* from, const unsigned char* to, const unsigned char* end, char*& d) {
                return encodeWide(from, to, end, table, wide, d) == to;
            },
            fits, error);
    }
#endif
    return writeStretches(
        path, utf8, {},
        [table](const unsigned char* from, const unsigned char* to, const unsigned char* end, char*& d) {
            return encodeStretch(from, to, end, table, d) == to;
        },
        fits, error);
}

namespace {

// As copyStretch, with each held stray byte written as the byte it was.
char* copyStretchHeld(const unsigned char* s, const unsigned char* stop, char* d)
{
    while (s < stop) {
        const unsigned c = *s;
        if (c == '\n') {
            *d++ = '\r';
            *d++ = '\n';
            ++s;
        } else if (c == 0xF4 && stop - s >= 4 && s[1] == 0x8F && (s[2] == 0x9E || s[2] == 0x9F)) {
            *d++ = char(0x80 | ((s[2] & 1) << 6) | (s[3] & 0x3F));
            s += 4;
        } else {
            *d++ = char(c);
            ++s;
        }
    }
    return d;
}

} // namespace

bool writeUtf8Page(const QString& path, QByteArrayView utf8, bool utf8Mark, bool heldBytes, QString* error)
{
    return writeUtf8Page(path, Utf8Pieces {utf8, {}}, utf8Mark, heldBytes, error);
}

bool writeUtf8Page(const QString& path, const Utf8Pieces& utf8, bool utf8Mark, bool heldBytes, QString* error)
{
    const auto copy = [heldBytes](const unsigned char* from, const unsigned char* to, const unsigned char*, char*& d) {
        if (heldBytes)
            d = copyStretchHeld(from, to, d);
        else
#if defined(__x86_64__)
            d = wideRoad() ? copyWide(from, to, d) : copyStretch(from, to, d);
#else
            d = copyStretch(from, to, d);
#endif
        return true;
    };
    bool fits = true;
    return writeStretches(path, utf8, utf8Mark ? QByteArrayView(kUtf8Mark) : QByteArrayView(), copy, &fits, error);
}

namespace {

Utf16 utf16FormOf(const QByteArray& bytes)
{
    if (bytes.size() < 2)
        return Utf16::None;
    if (bytes.startsWith("\xFF\xFE"))
        return Utf16::LittleEndian;
    if (bytes.startsWith("\xFE\xFF"))
        return Utf16::BigEndian;
    return Utf16::None;
}

} // namespace

QByteArray utf16Page(const QString& fileText, Utf16 form)
{
    const bool big = form == Utf16::BigEndian;
    QByteArray out;
    out.reserve(2 * fileText.size() + 2);
    const auto put = [&out, big](char16_t u) {
        const char hi = char(u >> 8);
        const char lo = char(u & 0xFF);
        out += big ? hi : lo;
        out += big ? lo : hi;
    };
    put(0xFEFF);
    for (const QChar c : fileText)
        put(c.unicode());
    return out;
}

QByteArray utf16File(QByteArrayView utf8, Utf16 form, bool mark, QByteArrayView tail, bool heldHalves)
{
    // At most one unit per UTF-8 byte, a CR per line, the last line's CR LF
    // and the mark.
    const qsizetype lines = std::count(utf8.begin(), utf8.end(), '\n');
    QByteArray out(2 * (utf8.size() + lines + 3) + tail.size(), Qt::Uninitialized);
    QChar* const first = reinterpret_cast<QChar*>(out.data());
    QChar* d = first;
    if (mark)
        *d++ = QChar(0xFEFF);
    // A U+FEFF that starts the text is a character of it, not a mark.
    QStringDecoder toUnits(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    // Every line, the empty one after a last LF too, ends in CR LF.
    for (bool more = !utf8.isEmpty(); more;) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        d = toUnits.appendToBuffer(d, QByteArrayView(p, (nl ? nl : end) - p));
        *d++ = QChar(u'\r');
        *d++ = QChar(u'\n');
        more = nl != nullptr;
        p = more ? nl + 1 : end;
    }
    if (heldHalves) {
        // U+10F800.. is the pair DBFE or DBFF, then a low half.
        QChar* w = first;
        for (const QChar* r = first; r < d; ++r) {
            const char16_t c = r->unicode();
            if ((c == 0xDBFE || c == 0xDBFF) && r + 1 < d && r[1].isLowSurrogate()) {
                *w++ = QChar(char16_t(0xD800 + ((c - 0xDBFE) << 10) + (r[1].unicode() - 0xDC00)));
                ++r;
            } else {
                *w++ = *r;
            }
        }
        d = w;
    }
    const qsizetype units = d - first;
    if (form == Utf16::BigEndian)
        qToBigEndian<quint16>(first, units, first);
    else
        qToLittleEndian<quint16>(first, units, first);
    std::memcpy(out.data() + 2 * units, tail.data(), size_t(tail.size()));
    out.resize(2 * units + tail.size());
    return out;
}

namespace {

// Four bytes of UTF-8 for a code point of plane 16's private use area.
void putReserved(char32_t c, char* d)
{
    d[0] = char(0xF0 | (c >> 18));
    d[1] = char(0x80 | ((c >> 12) & 0x3F));
    d[2] = char(0x80 | ((c >> 6) & 0x3F));
    d[3] = char(0x80 | (c & 0x3F));
}

// Length of the UTF-8 character starting at s (at most 4), 0 when the bytes
// there are not one.
int utf8Sequence(const unsigned char* s, const unsigned char* end)
{
    const unsigned lead = s[0];
    const qsizetype left = end - s;
    const auto cont = [s](int i) { return (s[i] & 0xC0) == 0x80; };
    if (lead >= 0xC2 && lead <= 0xDF)
        return left >= 2 && cont(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !cont(1) || !cont(2))
            return 0;
        // Neither shortened forms nor halves of UTF-16 pairs.
        if ((lead == 0xE0 && s[1] < 0xA0) || (lead == 0xED && s[1] >= 0xA0))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !cont(1) || !cont(2) || !cont(3))
            return 0;
        if ((lead == 0xF0 && s[1] < 0x90) || (lead == 0xF4 && s[1] >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

bool reservedSequence(const unsigned char* s) { return s[0] == 0xF4 && s[1] == 0x8F && s[2] >= 0x9E; }

// Where plain ASCII ends from s on, eight bytes at a time.
const unsigned char* skipAscii(const unsigned char* s, const unsigned char* end)
{
    while (end - s >= 8) {
        quint64 w;
        std::memcpy(&w, s, 8);
        if (w & 0x8080808080808080ULL)
            break;
        s += 8;
    }
    while (s < end && *s < 0x80)
        ++s;
    return s;
}

struct Utf8Count {
    qsizetype letters = 0; // whole characters beyond ASCII
    qsizetype strays = 0; // bytes that are no part of one
    qsizetype reserved = 0; // characters of the range strays are held in
};

Utf8Count countUtf8(const unsigned char* s, const unsigned char* end)
{
    Utf8Count n;
    while ((s = skipAscii(s, end)) < end) {
        const int length = utf8Sequence(s, end);
        if (length == 0) {
            ++n.strays;
            ++s;
            continue;
        }
        ++n.letters;
        if (length == 4 && reservedSequence(s))
            ++n.reserved;
        s += length;
    }
    return n;
}

// A page is UTF-8 with a few stray bytes when its UTF-8 letters outnumber
// them four to one. A code page's letters make a valid sequence only by
// chance (a capital such as "Ę" before a letter such as "Ś"), and the bytes
// around such a pair rarely pair up too: "CZĘŚĆ" is one sequence and one
// stray byte.
constexpr qsizetype kLettersPerStray = 4;

bool utf8WithStrays(const Utf8Count& n)
{
    return n.strays > 0 && n.reserved == 0 && n.letters >= kLettersPerStray * n.strays;
}

// [from, size) moved to the start with the editor's line ends: CR LF and a
// lone CR become LF, and the final line break ends the last line.
void toEditorLines(QByteArray& bytes, qsizetype from)
{
    char* const data = bytes.data();
    const qsizetype size = bytes.size();
    const char* r = data + from;
    const char* const end = data + size;
    char* w = data;
    if (from == 0) {
        r = static_cast<const char*>(std::memchr(data, '\r', size_t(size)));
        if (!r)
            r = end;
        w = data + (r - data);
    }
    while (r < end) {
        const auto* cr = static_cast<const char*>(std::memchr(r, '\r', size_t(end - r)));
        const char* to = cr ? cr : end;
        if (w != r)
            std::memmove(w, r, size_t(to - r));
        w += to - r;
        r = to;
        if (cr) {
            *w++ = '\n';
            r += (r + 1 < end && r[1] == '\n') ? 2 : 1;
        }
    }
    qsizetype kept = w - data;
    if (kept > 0 && data[kept - 1] == '\n')
        --kept;
    bytes.truncate(kept);
}

// The page's UTF-8 with every stray byte held as a character of its own.
QByteArray withStraysHeld(const unsigned char* s, const unsigned char* end, qsizetype strays)
{
    QByteArray out((end - s) + 3 * strays, Qt::Uninitialized);
    char* d = out.data();
    while (s < end) {
        const unsigned char* plain = skipAscii(s, end);
        std::memcpy(d, s, size_t(plain - s));
        d += plain - s;
        s = plain;
        if (s == end)
            break;
        if (const int length = utf8Sequence(s, end)) {
            std::memcpy(d, s, size_t(length));
            d += length;
            s += length;
        } else {
            putReserved(strayCharacter(*s++), d);
            d += 4;
        }
    }
    out.truncate(d - out.constData());
    return out;
}

// Line (1-based) of the first character of the range strays and lone halves
// are held in.
int lineOfFirstHeld(const QByteArray& utf8)
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(utf8.constData());
    const auto* const end = begin + utf8.size();
    for (const unsigned char* s = begin; (s = skipAscii(s, end)) < end;) {
        if (end - s >= 4 && reservedSequence(s))
            return int(std::count(begin, s, '\n')) + 1;
        const int length = utf8Sequence(s, end);
        s += length ? length : 1;
    }
    return 0;
}

// Code page 1250 (with the six ISO letters first moved where it has them,
// for `iso`) as the editor's UTF-8, LF line ends.
QByteArray codePageToEditor(const QByteArray& bytes, bool iso)
{
    struct Table {
        unsigned char length[256];
        char utf8[256][3];
    };
    static const auto make = [](bool fromIso) {
        Table t {};
        for (int b = 0; b < 256; ++b) {
            QByteArray one(1, char(b));
            if (fromIso)
                one = Codec::isoToCp1250(one);
            const QByteArray u = QString(Codec::charFrom1250(one.at(0))).toUtf8();
            t.length[b] = static_cast<unsigned char>(u.size());
            std::memcpy(t.utf8[b], u.constData(), size_t(u.size()));
        }
        return t;
    };
    static const Table fromWin = make(false);
    static const Table fromIso = make(true);
    const Table& t = iso ? fromIso : fromWin;
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* const end = begin + bytes.size();
    qsizetype size = 0;
    for (const unsigned char* s = begin; s < end;) {
        const unsigned char* plain = skipAscii(s, end);
        size += plain - s;
        s = plain;
        for (; s < end && *s >= 0x80; ++s)
            size += t.length[*s];
    }
    // Room for a whole table entry past the last character.
    QByteArray out(size + 2, Qt::Uninitialized);
    char* d = out.data();
    for (const unsigned char* s = begin; s < end;) {
        const unsigned char* plain = skipAscii(s, end);
        std::memcpy(d, s, size_t(plain - s));
        d += plain - s;
        s = plain;
        for (; s < end && *s >= 0x80; ++s) {
            std::memcpy(d, t.utf8[*s], 3);
            d += t.length[*s];
        }
    }
    out.truncate(size);
    toEditorLines(out, 0);
    return out;
}

// Whether the text's last line (after its line ends are the editor's) is
// exactly the ISO mark.
bool endsWithIsoLine(QByteArrayView bytes)
{
    if (bytes.endsWith("\r\n"))
        bytes.chop(2);
    else if (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    static constexpr QByteArrayView mark("<!--ISO-->");
    if (!bytes.endsWith(mark))
        return false;
    const qsizetype before = bytes.size() - mark.size() - 1;
    return before < 0 || bytes[before] == '\n' || bytes[before] == '\r';
}

// A UTF-16 page without its mark: most of one side's bytes are NUL (the
// high halves of ASCII letters; "ż" is 7C 01, so not all of them), and not
// most of the other's.
Utf16 unmarkedUtf16(const QByteArray& bytes)
{
    const qsizetype pairs = bytes.size() / 2;
    if (pairs == 0 || !std::memchr(bytes.constData(), 0, size_t(bytes.size())))
        return Utf16::None;
    qsizetype nulFirst = 0, nulSecond = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        nulFirst += bytes[2 * i] == 0;
        nulSecond += bytes[2 * i + 1] == 0;
    }
    if (2 * nulSecond > pairs && 2 * nulFirst <= pairs)
        return Utf16::LittleEndian;
    if (2 * nulFirst > pairs && 2 * nulSecond <= pairs)
        return Utf16::BigEndian;
    return Utf16::None;
}

// UTF-16 units (from byte `from`, whole units only) as the editor's UTF-8:
// pairs as one character, a lone half held as a character of its own, CR LF
// and a lone CR as LF.
// Lone halves become U+FFFD instead where `holdHalves` is false.
QByteArray utf16ToEditor(const QByteArray& bytes, qsizetype from, bool big, bool holdHalves, qsizetype* loneHalves,
                         qsizetype* reserved)
{
    const auto* const p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype units = (bytes.size() - from) / 2;
    const auto unit = [p, from, big](qsizetype i) -> char16_t {
        const unsigned char* u = p + from + 2 * i;
        return big ? char16_t(u[0] << 8 | u[1]) : char16_t(u[1] << 8 | u[0]);
    };
    // Three bytes a unit at most, a pair's four take two, a lone half's four one.
    qsizetype lone = 0;
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t c = unit(i);
        if (QChar::isHighSurrogate(c) && i + 1 < units && QChar::isLowSurrogate(unit(i + 1)))
            ++i;
        else
            lone += QChar::isSurrogate(c);
    }
    QByteArray out(3 * units + lone, Qt::Uninitialized);
    char* d = out.data();
    *loneHalves = 0;
    *reserved = 0;
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t c = unit(i);
        if (c < 0x80) {
            if (c == u'\r') {
                *d++ = '\n';
                if (i + 1 < units && unit(i + 1) == u'\n')
                    ++i;
            } else {
                *d++ = char(c);
            }
        } else if (c < 0x800) {
            *d++ = char(0xC0 | (c >> 6));
            *d++ = char(0x80 | (c & 0x3F));
        } else if (!QChar::isSurrogate(c)) {
            *d++ = char(0xE0 | (c >> 12));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < units && QChar::isLowSurrogate(unit(i + 1))) {
            const char32_t wide = QChar::surrogateToUcs4(c, unit(i + 1));
            *reserved += wide >= strayCharacter(0x80);
            putReserved(wide, d);
            d += 4;
            ++i;
        } else if (holdHalves) {
            putReserved(loneHalfCharacter(c), d);
            d += 4;
            ++*loneHalves;
        } else {
            std::memcpy(d, "\xEF\xBF\xBD", 3);
            d += 3;
            ++*loneHalves;
        }
    }
    out.truncate(d - out.constData());
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

} // namespace

Decoded decode(QByteArray bytes)
{
    Decoded d;
    FileFormat& f = d.format;
    Utf16 form = utf16FormOf(bytes);
    f.utf16Mark = form != Utf16::None;
    if (form == Utf16::None)
        form = unmarkedUtf16(bytes);
    if (form != Utf16::None) {
        // A file cut at an odd byte keeps its whole characters; past the
        // file's own mark, a U+FEFF is the page's first character.
        const qsizetype whole = bytes.size() - bytes.size() % 2;
        f.utf16Tail = bytes.sliced(whole);
        bytes.truncate(whole);
        const qsizetype from = f.utf16Mark ? 2 : 0;
        const bool big = form == Utf16::BigEndian;
        qsizetype reserved = 0;
        d.utf8 = utf16ToEditor(bytes, from, big, true, &d.loneHalves, &reserved);
        // A page that uses the range itself cannot have its halves held there.
        if (d.loneHalves > 0 && reserved > 0) {
            d.utf8 = utf16ToEditor(bytes, from, big, false, &d.loneHalves, &reserved);
            d.halvesReplaced = true;
        }
        f.encoding = PageEncoding::Utf8;
        f.utf16 = form;
        f.holdsStrays = d.loneHalves > 0 && !d.halvesReplaced;
        if (f.holdsStrays)
            d.firstHeldLine = lineOfFirstHeld(d.utf8);
        return d;
    }
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* const end = begin + bytes.size();
    const bool mark = bytes.startsWith(kUtf8Mark);
    const Utf8Count count = countUtf8(begin + (mark ? 3 : 0), end);
    // A mark before bytes that are not UTF-8 does not make them so.
    if (count.strays == 0 && (count.letters > 0 || mark)) {
        f.utf8Mark = mark;
        f.encoding = PageEncoding::Utf8;
        d.utf8 = std::move(bytes);
        toEditorLines(d.utf8, mark ? kUtf8Mark.size() : 0);
        return d;
    }
    if (utf8WithStrays(count)) {
        f.utf8Mark = mark;
        f.encoding = PageEncoding::Utf8;
        f.holdsStrays = true;
        d.strayBytes = count.strays;
        d.utf8 = withStraysHeld(begin + (mark ? 3 : 0), end, count.strays);
        bytes = QByteArray();
        toEditorLines(d.utf8, 0);
        d.firstHeldLine = lineOfFirstHeld(d.utf8);
        return d;
    }
    f.encoding = PageEncoding::Iso;
    // Detected on the raw bytes, before any decoding.
    d.utf8 = codePageToEditor(bytes, endsWithIsoLine(bytes) || Codec::hasIsoLetters(bytes));
    return d;
}

QString decodePlain(const QByteArray& bytes) { return editorForm(TextFile::decode(bytes, TextFile::Encoding::Auto)); }

QString fileText(const QString& editorText)
{
    if (editorText.isEmpty())
        return {};
    QString out(editorText.size() + editorText.count(u'\n') + 2, Qt::Uninitialized);
    QChar* d = out.data();
    for (const QChar c : editorText) {
        if (c == u'\n')
            *d++ = u'\r';
        *d++ = c;
    }
    *d++ = u'\r';
    *d++ = u'\n';
    return out;
}

QString withCharacterReferences(const QString& text)
{
    if (Codec::firstNot1250(text) < 0)
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (Codec::canEncode1250(c)) {
            out += c;
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        }
        out += QStringLiteral("&#%1;").arg(quint32(code));
    }
    return out;
}

QByteArray encode(const QString& fileText, PageEncoding encoding, bool utf8Mark)
{
    if (encoding == PageEncoding::Utf8)
        return utf8Mark ? kUtf8Mark + fileText.toUtf8() : fileText.toUtf8();
    const QByteArray bytes = Codec::encode1250(fileText);
    return encoding == PageEncoding::Iso ? Codec::cp1250ToIso(bytes) : bytes;
}

const QList<FileType>& saveTypes()
{
    static const QList<FileType> types = {
        {QStringLiteral("Dokumenty HTML (*.html;*.htm)"), QStringLiteral(".html")},
        {QStringLiteral("Skrypty PHP (*.php;*.php3;*.php4)"), QStringLiteral(".php")},
        {QStringLiteral("Skrypty JS (*.js)"), QStringLiteral(".js")},
        {QStringLiteral("Skrypty VBS (*.vbs)"), QStringLiteral(".vbs")},
        {QStringLiteral("Strony ASP (*.asp)"), QStringLiteral(".asp")},
        {QStringLiteral("Arkusze stylów (*.css)"), QStringLiteral(".css")},
        {QStringLiteral("Pliki tekstowe (*.txt)"), QStringLiteral(".txt")},
        {QStringLiteral("Szablony Kestrune (*mtp)"), QStringLiteral(".mtp")},
        {QStringLiteral("Dokumenty XML (*.xml)"), QStringLiteral(".xml")},
        {QStringLiteral("Wszystkie pliki (*.*)"), QString()},
    };
    return types;
}

QStringList openTypes()
{
    return {
        QStringLiteral("Dokumenty HTML (*.html;*.htm;*.php)"),
        QStringLiteral("Skrypty PHP (*.php;*.php3;*.php4)"),
        QStringLiteral("Skrypty JS (*.js)"),
        QStringLiteral("Skrypty VBS (*.vbs)"),
        QStringLiteral("Strony ASP (*.asp)"),
        QStringLiteral("Arkusze stylów (*.css)"),
        QStringLiteral("Pliki tekstowe (*.txt)"),
        QStringLiteral("Szablony Kestrune (*mtp)"),
        QStringLiteral("Dokumenty XML (*.xml;*.x*)"),
        QStringLiteral("Pliki graficzne (*.gif;*.jpg;*.png;*.jpeg)"),
        QStringLiteral("Wszystkie pliki (*.*)"),
    };
}

QString filterOf(const QStringList& typeTexts)
{
    // Qt's dialogs split the patterns at blanks only.
    QStringList out;
    for (QString text : typeTexts) {
        const qsizetype open = text.lastIndexOf(u'(');
        for (qsizetype i = open + 1; open >= 0 && i < text.size(); ++i)
            if (text.at(i) == u';')
                text[i] = u' ';
        out << text;
    }
    return out.join(QStringLiteral(";;"));
}

QString finalSaveName(const QString& chosen, int typeIndex)
{
    const qsizetype cut = std::max(chosen.lastIndexOf(u'/'), chosen.lastIndexOf(u'\\'));
    const QString name = chosen.mid(cut + 1);
    for (int back = 3; back <= 5; ++back)
        if (name.size() >= back && name.at(name.size() - back) == u'.')
            return chosen;
    if (typeIndex < 1 || typeIndex > saveTypes().size())
        return chosen;
    return chosen + saveTypes().at(typeIndex - 1).extension;
}

} // namespace DocumentText
