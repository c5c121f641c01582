#pragma once

// The rules the tokenizer cuts tags and texts by; internal to editor/html.

#include "editor/html/htmltokenizer.h"

#include <QChar>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace HtmlCutting {

// Named references, keyed by the whole reference, "&" and ";" included.
const std::unordered_map<std::string, int>& entityTable();

constexpr std::size_t kLongestEntity = 8; // "&frac14;"

// A reference gives the Unicode character with its code; control codes and
// the no-break space read as a plain blank.
constexpr char16_t numericEntityChar(int code)
{
    return (code < 32 || code == 160) ? u' ' : char16_t(code);
}

// A byte as a number.
constexpr unsigned unit(char c) { return static_cast<unsigned char>(c); }

// How quotes read in a tag for the callers that write it back
// (HtmlTagSeparators::WhiteSpace): a quote right after '=' opens a value
// that the same quote closes, over lines if need be. A quote not closed
// before a '<' on a later line, or not at all, ends with its line, and so
// does its tag: one stray quote never swallows the page. The searches
// remember what they found, so a whole page is read in one pass.
template <typename C>
class QuoteReader {
public:
    QuoteReader(const C* s, qsizetype n)
        : m_s(s)
        , m_n(n)
    {
    }

    struct Value {
        qsizetype end; // the closing quote, or the line break (or n) that ends it
        bool closed;
    };

    bool opensValue(qsizetype i, qsizetype tagStart) const
    {
        return (m_s[i] == '"' || m_s[i] == '\'') && i > tagStart && m_s[i - 1] == '=';
    }

    Value value(qsizetype quote)
    {
        const qsizetype close = next(m_s[quote] == '"' ? Double : Single, quote + 1);
        const qsizetype lineEnd = std::min(next(Lf, quote + 1), next(Cr, quote + 1));
        if (close < lineEnd)
            return {close, true};
        const qsizetype lt = lineEnd < m_n ? next(Lt, lineEnd) : m_n;
        if (close < lt)
            return {close, true};
        if (lt == m_n)
            m_openAtEnd = true;
        return {lineEnd, false};
    }

    struct TagEnd {
        qsizetype at; // the '>', or the line break (or n) that ends an open quote
        bool gt;
    };

    // Where a tag whose text starts at `from` ends: at its '>' outside
    // quoted values, or with the line of a quote never closed; n if neither.
    TagEnd tagEnd(qsizetype from)
    {
        for (qsizetype i = from; i < m_n; ++i) {
            if (m_s[i] == '>')
                return {i, true};
            if (opensValue(i, from)) {
                const Value v = value(i);
                if (!v.closed)
                    return {v.end, false};
                i = v.end;
            }
        }
        return {m_n, false};
    }

    // A quote found no end before the text's: more text could close it.
    bool openAtEnd() const { return m_openAtEnd; }

private:
    enum Kind { Double,
                Single,
                Lf,
                Cr,
                Lt,
                Kinds };
    static constexpr C kUnits[Kinds] = {C('"'), C('\''), C('\n'), C('\r'), C('<')};

    qsizetype next(Kind k, qsizetype from)
    {
        Memo& m = m_memo[k];
        if (from < m.from || from > m.found) {
            qsizetype i = from;
            while (i < m_n && m_s[i] != kUnits[k])
                ++i;
            m = {from, i};
        }
        return m.found;
    }

    struct Memo {
        qsizetype from = 0;
        qsizetype found = -1;
    };
    const C* m_s;
    qsizetype m_n;
    Memo m_memo[Kinds];
    bool m_openAtEnd = false;
};

template <typename C>
int lookupEntity(const C* ref, qsizetype len)
{
    if (len > qsizetype(kLongestEntity))
        return -1;
    char buf[kLongestEntity];
    for (qsizetype i = 0; i < len; ++i) {
        if (unit(ref[i]) > 0x7f)
            return -1;
        buf[i] = char(ref[i]);
    }
    const auto& table = entityTable();
    auto it = table.find(std::string(buf, std::size_t(len)));
    return it == table.end() ? -1 : it->second;
}

inline int hexDigit(unsigned c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

// The text between "&#" and the terminator: decimal, or hexadecimal after
// "x", "X", "$" or "0x", a leading '+' allowed. At most three characters,
// so the value cannot overflow; -1 when it does not read as a number. A
// character beyond ASCII is no digit, so counting UTF-8 bytes instead of
// UTF-16 units gives the same answer.
template <typename C>
int referenceNumber(const C* s, qsizetype n)
{
    if (n == 0 || n > 3)
        return -1;
    qsizetype k = 0;
    if (s[k] == '+')
        ++k;
    int base = 10;
    if (k < n && (s[k] == 'x' || s[k] == 'X' || s[k] == '$')) {
        base = 16;
        ++k;
    } else if (k + 1 < n && s[k] == '0' && s[k + 1] == 'x') {
        base = 16;
        k += 2;
    }
    if (k == n)
        return -1;
    int value = 0;
    for (; k < n; ++k) {
        int digit = hexDigit(unit(s[k]));
        if (digit < 0 || digit >= base)
            return -1;
        value = value * base + digit;
    }
    return value;
}

constexpr bool isLowerAscii(unsigned c)
{
    return c >= 'a' && c <= 'z';
}

// The character a decoded reference gives, in UTF-8.
inline void putChar(std::string& out, char16_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else { // every reference decodes below U+0100
        out.push_back(char(0xc0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3f)));
    }
}

// The length of the separator at s[i], 0 where there is none. White space
// beyond ASCII is read one BMP character at a time, as QChar::isSpace reads
// it; the UTF-8 is known to be valid.
template <bool AnyWhiteSpace>
inline qsizetype separatorAt(const char* s, qsizetype i, qsizetype n)
{
    const unsigned c = unit(s[i]);
    if (c == ' ')
        return 1;
    if constexpr (!AnyWhiteSpace)
        return 0;
    if (c < 0x80)
        return QChar::isSpace(char16_t(c)) ? 1 : 0;
    if (c >= 0xc2 && c < 0xe0 && i + 1 < n)
        return QChar::isSpace(char16_t(((c & 0x1f) << 6) | (unit(s[i + 1]) & 0x3f))) ? 2 : 0;
    if (c >= 0xe0 && c < 0xf0 && i + 2 < n)
        return QChar::isSpace(char16_t(((c & 0x0f) << 12) | ((unit(s[i + 1]) & 0x3f) << 6) | (unit(s[i + 2]) & 0x3f))) ? 3 : 0;
    return 0;
}

template <typename C>
struct Units;
template <>
struct Units<char> {
    using View = QUtf8StringView;
    static const char* begin(QUtf8StringView v) { return v.data(); }
};

// Bump allocator for the strings and parameter lists the parser makes; all
// of it is freed at once with the parser, or reused after reset().
class Arena {
public:
    void* allocate(std::size_t bytes, std::size_t align)
    {
        auto aligned = (m_cur + align - 1) & ~(align - 1);
        if (m_cur == 0 || aligned + bytes > m_end) {
            if (bytes > kChunk / 4) {
                m_large.emplace_back(new std::byte[bytes]);
                return m_large.back().get();
            }
            if (m_next == m_chunks.size())
                m_chunks.emplace_back(new std::byte[kChunk]);
            m_cur = reinterpret_cast<std::uintptr_t>(m_chunks[m_next++].get());
            m_end = m_cur + kChunk;
            aligned = m_cur;
        }
        m_cur = aligned + bytes;
        return reinterpret_cast<void*>(aligned);
    }

    template <typename C>
    typename Units<C>::View copy(const C* s, qsizetype n)
    {
        if (n == 0)
            return typename Units<C>::View(s, 0);
        auto* dst = static_cast<C*>(allocate(std::size_t(n) * sizeof(C), alignof(C)));
        std::memcpy(dst, s, std::size_t(n) * sizeof(C));
        return typename Units<C>::View(dst, n);
    }

    // Everything handed out so far is dropped; the first chunks are kept.
    void reset()
    {
        m_large.clear();
        m_next = 0;
        m_cur = m_end = 0;
    }

private:
    static constexpr std::size_t kChunk = 64 * 1024;
    std::vector<std::unique_ptr<std::byte[]>> m_chunks;
    std::vector<std::unique_ptr<std::byte[]>> m_large;
    std::size_t m_next = 0;
    std::uintptr_t m_cur = 0;
    std::uintptr_t m_end = 0;
};

// Cuts a tag's name and parameters and decodes a text's line. Every rule
// looks at ASCII only, which UTF-8 never hides inside a longer character.
template <typename C>
class Cutter {
public:
    using View = typename Units<C>::View;
    using Param = HtmlParamOf<View>;
    using Tag = HtmlTagOf<View>;
    using Text = HtmlTextOf<View>;

    explicit Cutter(Arena& arena)
        : m_arena(arena)
    {
    }

    Tag tag(View raw, bool anyWhiteSpace)
    {
        return anyWhiteSpace ? makeTag<true>(raw) : makeTag<false>(raw);
    }

    Text text(View raw) { return Text {decodeText(raw), raw}; }

private:
    View upper(View s)
    {
        const C* src = Units<C>::begin(s);
        const qsizetype n = s.size();
        qsizetype i = 0;
        while (i < n && !isLowerAscii(unit(src[i])))
            ++i;
        if (i == n)
            return s;
        auto* dst = static_cast<C*>(m_arena.allocate(std::size_t(n) * sizeof(C), alignof(C)));
        for (qsizetype k = 0; k < n; ++k)
            dst[k] = isLowerAscii(unit(src[k])) ? C(src[k] - 32) : src[k];
        return View(dst, n);
    }

    template <bool AnyWhiteSpace>
    Param makeParam(View raw)
    {
        Param param;
        param.Raw = raw;
        View namePart = raw;
        const C* s = Units<C>::begin(raw);
        const qsizetype n = raw.size();
        const qsizetype eq = std::find(s, s + n, C('=')) - s;
        if (eq < n) {
            namePart = raw.first(eq);
            if constexpr (AnyWhiteSpace)
                param.Value = quotedValue(raw.sliced(eq + 1));
            else {
                const bool quoted = n - eq > 2 && s[eq + 1] == '"' && s[n - 1] == '"';
                param.Value = quoted ? raw.sliced(eq + 2, n - eq - 3) : raw.sliced(eq + 1);
            }
        }
        param.Name = upper(namePart);
        return param;
    }

    // A value without its quotes, single or double; one whose quote ended
    // with its line loses the opening quote only. A '"' inside single
    // quotes becomes "&quot;", so the value can be written back in double
    // quotes as it was meant.
    View quotedValue(View value)
    {
        const C* s = Units<C>::begin(value);
        const qsizetype n = value.size();
        if (n == 0 || (s[0] != '"' && s[0] != '\''))
            return value;
        const C quote = s[0];
        const View inner = n > 1 && s[n - 1] == quote ? value.sliced(1, n - 2) : value.sliced(1);
        const C* from = Units<C>::begin(inner);
        if (quote == '"' || std::find(from, from + inner.size(), C('"')) == from + inner.size())
            return inner;
        static constexpr char kQuot[] = "&quot;";
        std::basic_string<C> out;
        for (const C c : inner) {
            if (c == '"')
                out.append(kQuot, kQuot + 6);
            else
                out.push_back(c);
        }
        return m_arena.copy(out.data(), qsizetype(out.size()));
    }

    template <bool AnyWhiteSpace>
    Tag makeTag(View raw)
    {
        Tag tag;
        tag.Raw = raw;
        const C* s = Units<C>::begin(raw);
        const qsizetype n = raw.size();
        qsizetype blank = 0;
        qsizetype width = 0;
        while (blank < n && (width = separatorAt<AnyWhiteSpace>(s, blank, n)) == 0)
            ++blank;
        tag.Name = upper(raw.first(blank));
        if (blank == n)
            return tag;

        // Only a separator outside quotes splits: any double quote toggles,
        // or, in the reading for writing back, quoted values as QuoteReader
        // reads them.
        m_params.clear();
        bool quoted = false;
        QuoteReader<C> quotes(s, n);
        qsizetype start = blank + width;
        for (qsizetype i = start; i < n; ++i) {
            if constexpr (AnyWhiteSpace) {
                if (quotes.opensValue(i, 0)) {
                    const auto v = quotes.value(i);
                    i = v.closed ? v.end : v.end - 1;
                    continue;
                }
            } else if (s[i] == '"') {
                quoted = !quoted;
                continue;
            }
            if (!quoted && (width = separatorAt<AnyWhiteSpace>(s, i, n)) > 0) {
                if (i > start)
                    m_params.push_back(makeParam<AnyWhiteSpace>(raw.sliced(start, i - start)));
                i += width - 1;
                start = i + 1;
            }
        }
        if (n > start)
            m_params.push_back(makeParam<AnyWhiteSpace>(raw.sliced(start)));
        if (!m_params.empty()) {
            auto* dst = static_cast<Param*>(m_arena.allocate(m_params.size() * sizeof(Param), alignof(Param)));
            std::memcpy(static_cast<void*>(dst), m_params.data(), m_params.size() * sizeof(Param));
            tag.Params = std::span<const Param>(dst, m_params.size());
        }
        return tag;
    }

    View decodeText(View raw)
    {
        const C* s = Units<C>::begin(raw);
        const qsizetype n = raw.size();
        qsizetype i = 0;
        while (i < n && s[i] != '\n' && s[i] != '&' && !(s[i] == ' ' && i + 1 < n && s[i + 1] == ' '))
            ++i;
        if (i == n)
            return raw;

        // Line feeds read as blanks, and a blank after a blank goes.
        m_collapsed.clear();
        for (qsizetype k = 0; k < n; ++k) {
            const qsizetype run = k;
            while (k < n && s[k] != '\n' && s[k] != ' ')
                ++k;
            m_collapsed.append(s + run, std::size_t(k - run));
            if (k == n)
                break;
            if (m_collapsed.empty() || m_collapsed.back() != ' ')
                m_collapsed.push_back(' ');
        }

        // One forward scan; the output is never longer than its input.
        m_decoded.clear();
        const C* t = m_collapsed.data();
        const qsizetype m = qsizetype(m_collapsed.size());
        qsizetype r = 0;
        while (r < m) {
            if (t[r] != '&') {
                const qsizetype amp = std::find(t + r, t + m, C('&')) - t;
                m_decoded.append(t + r, std::size_t(amp - r));
                r = amp;
                continue;
            }
            qsizetype j = r + 1;
            while (j < m && t[j] != ';' && t[j] != ' ' && t[j] != '&')
                ++j;
            if (j == m) { // no terminator: the rest stays as written
                m_decoded.append(t + r, std::size_t(m - r));
                break;
            }
            if (t[j] == '&') { // a later '&' starts the reference again
                m_decoded.append(t + r, std::size_t(j - r));
                r = j;
                continue;
            }
            const qsizetype len = j - r + 1; // terminator included
            if (len > 2 && t[r + 1] == '#') {
                const int code = referenceNumber(t + r + 2, j - r - 2);
                if (code >= 0 && code <= 255)
                    putChar(m_decoded, numericEntityChar(code));
                else
                    m_decoded.append(t + r, std::size_t(len));
                r = j + 1;
            } else if (const int code = lookupEntity(t + r, len); code >= 0) {
                // Stands for its numeric form, which is decoded at once.
                putChar(m_decoded, numericEntityChar(code));
                r = j + 1;
            } else {
                m_decoded.push_back('&');
                ++r;
            }
        }
        return m_arena.copy(m_decoded.data(), qsizetype(m_decoded.size()));
    }

    Arena& m_arena;
    std::vector<Param> m_params; // scratch for the tag being cut
    std::basic_string<C> m_collapsed; // scratch for text decoding
    std::basic_string<C> m_decoded;
};

} // namespace HtmlCutting
