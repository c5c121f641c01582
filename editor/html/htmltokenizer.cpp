#include "editor/html/htmltokenizer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Named references and the code each stands for. The four markup characters
// come first, then the Latin-1 names in code order from 160 to 255.
constexpr std::array<const char*, 96> kLatin1Names = {
    "nbsp",
    "iexcl",
    "cent",
    "pound",
    "curren",
    "yen",
    "brvbar",
    "sect",
    "uml",
    "copy",
    "ordf",
    "laquo",
    "not",
    "shy",
    "reg",
    "macr",
    "deg",
    "plusmn",
    "sup2",
    "sup3",
    "acute",
    "micro",
    "para",
    "middot",
    "cedil",
    "sup1",
    "ordm",
    "raquo",
    "frac14",
    "frac12",
    "frac34",
    "iquest",
    "Agrave",
    "Aacute",
    "Acirc",
    "Atilde",
    "Auml",
    "Aring",
    "AElig",
    "Ccedil",
    "Egrave",
    "Eacute",
    "Ecirc",
    "Euml",
    "Igrave",
    "Iacute",
    "Icirc",
    "Iuml",
    "ETH",
    "Ntilde",
    "Ograve",
    "Oacute",
    "Ocirc",
    "Otilde",
    "Ouml",
    "times",
    "Oslash",
    "Ugrave",
    "Uacute",
    "Ucirc",
    "Uuml",
    "Yacute",
    "THORN",
    "szlig",
    "agrave",
    "aacute",
    "acirc",
    "atilde",
    "auml",
    "aring",
    "aelig",
    "ccedil",
    "egrave",
    "eacute",
    "ecirc",
    "euml",
    "igrave",
    "iacute",
    "icirc",
    "iuml",
    "eth",
    "ntilde",
    "ograve",
    "oacute",
    "ocirc",
    "otilde",
    "ouml",
    "divide",
    "oslash",
    "ugrave",
    "uacute",
    "ucirc",
    "uuml",
    "yacute",
    "thorn",
    "yuml",
};

// Keyed by the whole reference, "&" and ";" included, as it is compared.
const std::unordered_map<std::string, int>& entityTable()
{
    static const std::unordered_map<std::string, int> table = [] {
        std::unordered_map<std::string, int> t;
        t.emplace("&quot;", 34);
        t.emplace("&amp;", 38);
        t.emplace("&lt;", 60);
        t.emplace("&gt;", 62);
        for (std::size_t i = 0; i < kLatin1Names.size(); ++i)
            t.emplace(std::string("&") + kLatin1Names[i] + ";", int(160 + i));
        return t;
    }();
    return table;
}

constexpr std::size_t kLongestEntity = 8; // "&frac14;"

// A reference gives the Unicode character with its code; control codes and
// the no-break space read as a plain blank.
constexpr char16_t numericEntityChar(int code)
{
    return (code < 32 || code == 160) ? u' ' : char16_t(code);
}

// The code unit as a number: UTF-16 units as they are, UTF-8 bytes unsigned.
constexpr unsigned unit(char16_t c) { return c; }
constexpr unsigned unit(char c) { return static_cast<unsigned char>(c); }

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

int hexDigit(unsigned c)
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

// The character a decoded reference gives, in the text's own code units.
void putChar(std::u16string& out, char16_t c) { out.push_back(c); }
void putChar(std::string& out, char16_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else { // every reference decodes below U+0100
        out.push_back(char(0xc0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3f)));
    }
}

// The length of the separator at s[i], 0 where there is none. White space
// beyond ASCII is read as the UTF-16 side reads it, one BMP character at a
// time; the UTF-8 is known to be valid.
template <bool AnyWhiteSpace>
qsizetype separatorAt(const char16_t* s, qsizetype i, qsizetype)
{
    if constexpr (AnyWhiteSpace)
        return s[i] == u' ' || QChar::isSpace(s[i]) ? 1 : 0;
    else
        return s[i] == u' ' ? 1 : 0;
}

template <bool AnyWhiteSpace>
qsizetype separatorAt(const char* s, qsizetype i, qsizetype n)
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
struct Units<char16_t> {
    using View = QStringView;
    static const char16_t* begin(QStringView v) { return v.utf16(); }
};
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

// Cuts a tag's name and parameters and decodes a text's line, in UTF-16
// units or UTF-8 bytes. Every rule looks at ASCII only, which UTF-8 never
// hides inside a longer character, so both give the same elements.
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

    Param makeParam(View raw)
    {
        Param param;
        param.Raw = raw;
        View namePart = raw;
        const C* s = Units<C>::begin(raw);
        const qsizetype n = raw.size();
        const qsizetype eq = std::find(s, s + n, C('=')) - s;
        if (eq < n) {
            const bool quoted = n - eq > 2 && s[eq + 1] == '"' && s[n - 1] == '"';
            param.Value = quoted ? raw.sliced(eq + 2, n - eq - 3) : raw.sliced(eq + 1);
            namePart = raw.first(eq);
        }
        param.Name = upper(namePart);
        return param;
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

        // Only a separator outside double quotes splits.
        m_params.clear();
        bool quoted = false;
        qsizetype start = blank + width;
        for (qsizetype i = start; i < n; ++i) {
            if (s[i] == '"') {
                quoted = !quoted;
            } else if (!quoted && (width = separatorAt<AnyWhiteSpace>(s, i, n)) > 0) {
                if (i > start)
                    m_params.push_back(makeParam(raw.sliced(start, i - start)));
                i += width - 1;
                start = i + 1;
            }
        }
        if (n > start)
            m_params.push_back(makeParam(raw.sliced(start)));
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

const char16_t* chars(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.constData());
}

// Characters collected for the next element. While they are one stretch of
// the source they stay a view of it; a line break turned into LF, a dropped
// character or a line boundary makes them a copy.
class Pending {
public:
    bool empty() const { return m_copied ? m_buf.empty() : m_len == 0; }

    void append(const char16_t* p, qsizetype n)
    {
        if (n == 0)
            return;
        if (m_copied) {
            m_buf.append(p, std::size_t(n));
        } else if (m_len == 0) {
            m_begin = p;
            m_len = n;
        } else if (m_begin + m_len == p) {
            m_len += n;
        } else {
            m_buf.assign(m_begin, std::size_t(m_len));
            m_buf.append(p, std::size_t(n));
            m_copied = true;
        }
    }

    void appendChar(char16_t c)
    {
        if (!m_copied) {
            m_buf.assign(m_begin, std::size_t(m_len));
            m_copied = true;
        }
        m_buf.push_back(c);
    }

    void clear()
    {
        m_len = 0;
        m_copied = false;
        m_buf.clear();
    }

    QStringView take(Arena& arena)
    {
        QStringView v = m_copied ? arena.copy(m_buf.data(), qsizetype(m_buf.size()))
                                 : QStringView(m_begin, m_len);
        clear();
        return v;
    }

private:
    const char16_t* m_begin = nullptr;
    qsizetype m_len = 0;
    bool m_copied = false;
    std::u16string m_buf;
};

} // namespace

struct HtmlTokenizer::Storage {
    Arena arena;
    Cutter<char16_t> cutter {arena};
    QList<QString> sources; // keeps the texts that elements view alive

    Pending pendingText;
    Pending pendingTag;
    bool inTag = false;
    bool anyWhiteSpace = false; // HtmlTagSeparators::WhiteSpace

    std::deque<HtmlElement>* elements = nullptr;

    void addText()
    {
        if (inTag || pendingText.empty())
            return;
        elements->emplace_back(cutter.text(pendingText.take(arena)));
    }

    void addTag()
    {
        inTag = false;
        elements->emplace_back(cutter.tag(pendingTag.take(arena), anyWhiteSpace));
    }

    void flush(const char16_t* from, const char16_t* to)
    {
        (inTag ? pendingTag : pendingText).append(from, to - from);
    }

    // A text line ends with LF, kept as a view when the source has that very LF.
    void textLineEnd(const char16_t* sourceLf)
    {
        if (inTag || pendingText.empty())
            return;
        if (sourceLf)
            pendingText.append(sourceLf, 1);
        else
            pendingText.appendChar(u'\n');
    }

    // A line break (`at` null: between added lines). A line of a tag joins
    // the next with nothing between, unless white space separates: then the
    // tag keeps the break as written.
    void lineBreak(const char16_t* at, qsizetype length)
    {
        if (inTag) {
            if (!anyWhiteSpace)
                return;
            if (at)
                pendingTag.append(at, length);
            else
                pendingTag.appendChar(u'\n');
            return;
        }
        textLineEnd(at && length == 1 && *at == u'\n' ? at : nullptr);
    }

    template <bool Split>
    void scan(const char16_t* p, const char16_t* end)
    {
        const char16_t* run = p;
        while (p < end) {
            const char16_t c = *p;
            if (c > u'>' || (c != u'<' && c != u'>' && (!Split || (c != u'\n' && c != u'\r')))) {
                ++p;
                continue;
            }
            flush(run, p);
            if (c == u'<') {
                addText();
                inTag = true; // a '<' inside a tag is dropped
                ++p;
            } else if (c == u'>') {
                addTag();
                ++p;
            } else {
                const char16_t* at = p;
                ++p;
                if (c == u'\r' && p < end && *p == u'\n')
                    ++p;
                lineBreak(at, p - at);
            }
            run = p;
        }
        flush(run, end);
    }

    void scanBlock(const QString& text, bool split)
    {
        const char16_t* begin = chars(text);
        const char16_t* end = begin + text.size();
        if (!split) {
            scan<false>(begin, end);
            lineBreak(nullptr, 0);
            return;
        }
        scan<true>(begin, end);
        // The last line of a text has no break of its own for a tag to keep.
        if (begin != end && end[-1] != u'\n' && end[-1] != u'\r')
            textLineEnd(nullptr);
    }
};

void HtmlLines::setText(const QString& text)
{
    m_blocks.clear();
    m_blocks.append({text, true});
}

void HtmlLines::append(const QString& line)
{
    m_blocks.append({line, false});
}

void HtmlLines::clear()
{
    m_blocks.clear();
}

qsizetype HtmlLines::count() const
{
    qsizetype lines = 0;
    for (const Block& block : m_blocks) {
        if (!block.split) {
            ++lines;
            continue;
        }
        const QString& t = block.text;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i] == u'\n' || t[i] == u'\r') {
                ++lines;
                if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n')
                    ++i;
            }
        }
        if (!t.isEmpty() && t.back() != u'\n' && t.back() != u'\r')
            ++lines;
    }
    return lines;
}

HtmlTokenizer::HtmlTokenizer(HtmlTagSeparators separators)
    : d(std::make_unique<Storage>())
{
    d->anyWhiteSpace = separators == HtmlTagSeparators::WhiteSpace;
}
HtmlTokenizer::~HtmlTokenizer() = default;
HtmlTokenizer::HtmlTokenizer(HtmlTokenizer&&) noexcept = default;
HtmlTokenizer& HtmlTokenizer::operator=(HtmlTokenizer&&) noexcept = default;

void HtmlTokenizer::Execute()
{
    d->elements = &m_elements;
    d->pendingText.clear();
    d->pendingTag.clear();
    d->inTag = false;

    for (const HtmlLines::Block& block : Lines.m_blocks) {
        d->sources.append(block.text);
        d->scanBlock(d->sources.back(), block.split);
    }

    if (d->inTag && !d->pendingTag.empty())
        d->addTag();
    if (!d->inTag && !d->pendingText.empty())
        d->addText();
}

struct HtmlUtf8Tokenizer::Storage {
    Arena arena; // what one tag() or text() cut
    Cutter<char> cutter {arena};
    std::string raw; // a token's raw text where it is not the source as written
};

HtmlUtf8Tokenizer::HtmlUtf8Tokenizer(QByteArrayView utf8, HtmlTagSeparators separators)
    : d(std::make_unique<Storage>())
    , m_anyWhiteSpace(separators == HtmlTagSeparators::WhiteSpace)
{
    m_source = utf8.startsWith("\xef\xbb\xbf") ? utf8.sliced(3) : utf8;
    if (scan())
        return;
    // Every rule of the cutter holds for valid UTF-8 only.
    m_tokens.clear();
    mend();
    scan();
}

HtmlUtf8Tokenizer::~HtmlUtf8Tokenizer() = default;

namespace {

enum ByteClass : std::uint8_t { Plain, Stop, Long };

// How a byte ends a run: '<', '>', CR and LF stop it, a byte beyond ASCII
// starts a character to check.
constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
    std::array<std::uint8_t, 256> t {};
    t['<'] = t['>'] = t['\r'] = t['\n'] = Stop;
    for (std::size_t c = 0x80; c < 0x100; ++c)
        t[c] = Long;
    return t;
}();

// The length of the well-formed UTF-8 character at s, 0 if there is none:
// no overlong form, no surrogate, nothing past U+10FFFF.
qsizetype utf8Length(const unsigned char* s, qsizetype left)
{
    const unsigned c = s[0];
    auto cont = [&](qsizetype k, unsigned lo = 0x80, unsigned hi = 0xbf) {
        return k < left && s[k] >= lo && s[k] <= hi;
    };
    if (c >= 0xc2 && c <= 0xdf)
        return cont(1) ? 2 : 0;
    if (c >= 0xe0 && c <= 0xef) {
        const bool second = c == 0xe0 ? cont(1, 0xa0) : c == 0xed ? cont(1, 0x80, 0x9f) : cont(1);
        return second && cont(2) ? 3 : 0;
    }
    if (c >= 0xf0 && c <= 0xf4) {
        const bool second = c == 0xf0 ? cont(1, 0x90) : c == 0xf4 ? cont(1, 0x80, 0x8f) : cont(1);
        return second && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

} // namespace

void HtmlUtf8Tokenizer::mend()
{
    // As QString::fromUtf8 reads them: a U+FFFD for every byte that is not
    // part of a well-formed character. Measured first, so the copy is made
    // once at its size.
    const auto* s = reinterpret_cast<const unsigned char*>(m_source.data());
    const qsizetype n = m_source.size();
    auto walk = [&](auto&& good, auto&& bad) {
        for (qsizetype i = 0; i < n;) {
            const qsizetype run = i;
            for (qsizetype len; i < n;) {
                if (s[i] < 0x80)
                    ++i;
                else if ((len = utf8Length(s + i, n - i)) > 0)
                    i += len;
                else
                    break;
            }
            good(run, i - run);
            if (i < n) {
                bad();
                ++i;
            }
        }
    };
    static constexpr char kReplacement[] = "\xef\xbf\xbd";
    qsizetype size = 0;
    walk([&](qsizetype, qsizetype len) { size += len; }, [&] { size += 3; });
    m_mended.reserve(size);
    walk([&](qsizetype from, qsizetype len) { m_mended.append(m_source.sliced(from, len)); },
         [&] { m_mended.append(kReplacement, 3); });
    m_source = m_mended;
}

bool HtmlUtf8Tokenizer::scan()
{
    const auto* s = reinterpret_cast<const unsigned char*>(m_source.data());
    const qsizetype n = m_source.size();
    auto add = [this](qsizetype begin, qsizetype end, unsigned flags) {
        Token t;
        t.m_begin = begin;
        t.m_size = std::uint64_t(end - begin);
        t.m_flags = flags & 0xff;
        m_tokens.push_back(t);
    };

    bool inTag = false;
    qsizetype start = -1; // of the tag's bytes, or of the text's; -1: no text yet
    unsigned flags = 0;
    qsizetype i = 0;
    for (;;) {
        const qsizetype run = i;
        for (std::uint8_t k; i < n && (k = kByteClasses[s[i]]) != Stop;) {
            if (k == Plain) {
                ++i;
            } else if (const qsizetype len = utf8Length(s + i, n - i)) {
                i += len;
            } else {
                return false;
            }
        }
        if (!inTag && start < 0 && i > run)
            start = run;
        if (i == n)
            break;
        switch (s[i]) {
        case '<':
            if (inTag) {
                flags |= Token::HasLt;
                break;
            }
            if (start >= 0)
                add(start, i, flags);
            inTag = true;
            start = i + 1;
            flags = Token::IsTag;
            break;
        case '>':
            if (inTag) {
                add(start, i, flags);
                inTag = false;
                start = -1;
                flags = 0;
            } else {
                add(i, i, Token::IsTag);
                if (start >= 0)
                    flags |= Token::HasGt;
            }
            break;
        default: // a line break
            if (inTag)
                flags |= Token::HasBreak;
            else if (start >= 0 && s[i] == '\r')
                flags |= Token::HasCr;
            break;
        }
        ++i;
    }

    if (inTag) {
        // Unterminated: a tag if anything of it is kept.
        for (qsizetype k = start; k < n; ++k)
            if (s[k] != '<' && (m_anyWhiteSpace || (s[k] != '\r' && s[k] != '\n'))) {
                add(start, n, flags);
                break;
            }
    } else if (start >= 0) {
        if (s[n - 1] != '\r' && s[n - 1] != '\n')
            flags |= Token::EndLf;
        add(start, n, flags);
    }
    return true;
}

QUtf8StringView HtmlUtf8Tokenizer::raw(const Token& token)
{
    const char* s = m_source.data() + token.m_begin;
    const qsizetype n = token.size();
    const unsigned changes = token.isTag()
        ? token.m_flags & (Token::HasLt | (m_anyWhiteSpace ? 0 : Token::HasBreak))
        : token.m_flags & (Token::HasGt | Token::HasCr | Token::EndLf);
    if (!changes)
        return QUtf8StringView(s, n);

    // Runs up to the next byte that may change are copied whole.
    std::string& out = d->raw;
    out.clear();
    qsizetype k = 0;
    while (k < n) {
        const qsizetype run = k;
        while (k < n && kByteClasses[static_cast<unsigned char>(s[k])] != Stop)
            ++k;
        out.append(s + run, std::size_t(k - run));
        if (k == n)
            break;
        const char c = s[k++];
        if (token.isTag()) {
            if (c == '<' || (!m_anyWhiteSpace && (c == '\r' || c == '\n')))
                continue;
        } else if (c == '>') {
            continue;
        } else if (c == '\r') {
            if (k < n && s[k] == '\n')
                ++k;
            out.push_back('\n');
            continue;
        }
        out.push_back(c);
    }
    if (token.m_flags & Token::EndLf)
        out.push_back('\n');
    return QUtf8StringView(out.data(), qsizetype(out.size()));
}

HtmlTagUtf8 HtmlUtf8Tokenizer::tag(const Token& token)
{
    d->arena.reset();
    return d->cutter.tag(raw(token), m_anyWhiteSpace);
}

HtmlTextUtf8 HtmlUtf8Tokenizer::text(const Token& token)
{
    d->arena.reset();
    return d->cutter.text(raw(token));
}

QString toQString(QUtf8StringView utf8)
{
    // QString::fromUtf8 would take a leading U+FEFF for a byte order mark.
    QString out;
    while (utf8.size() >= 3 && utf8.first(3) == QUtf8StringView("\xef\xbb\xbf")) {
        out += QChar(0xfeff);
        utf8 = utf8.sliced(3);
    }
    return out.isEmpty() ? QString::fromUtf8(utf8.data(), utf8.size()) : out + QString::fromUtf8(utf8.data(), utf8.size());
}
