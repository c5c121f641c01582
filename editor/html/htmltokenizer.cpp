#include "editor/html/htmltokenizer.h"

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

int lookupEntity(const char16_t* ref, qsizetype len)
{
    if (len > qsizetype(kLongestEntity))
        return -1;
    char buf[kLongestEntity];
    for (qsizetype i = 0; i < len; ++i) {
        if (ref[i] > 0x7f)
            return -1;
        buf[i] = char(ref[i]);
    }
    const auto& table = entityTable();
    auto it = table.find(std::string(buf, std::size_t(len)));
    return it == table.end() ? -1 : it->second;
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The text between "&#" and the terminator: decimal, or hexadecimal after
// "x", "X", "$" or "0x", a leading '+' allowed. At most three characters,
// so the value cannot overflow; -1 when it does not read as a number.
int referenceNumber(const char16_t* s, qsizetype n)
{
    if (n == 0 || n > 3)
        return -1;
    qsizetype k = 0;
    if (s[k] == u'+')
        ++k;
    int base = 10;
    if (k < n && (s[k] == u'x' || s[k] == u'X' || s[k] == u'$')) {
        base = 16;
        ++k;
    } else if (k + 1 < n && s[k] == u'0' && s[k + 1] == u'x') {
        base = 16;
        k += 2;
    }
    if (k == n)
        return -1;
    int value = 0;
    for (; k < n; ++k) {
        int digit = hexDigit(s[k]);
        if (digit < 0 || digit >= base)
            return -1;
        value = value * base + digit;
    }
    return value;
}

bool isLowerAscii(char16_t c)
{
    return c >= u'a' && c <= u'z';
}

const char16_t* chars(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.constData());
}

// Bump allocator for the strings and parameter lists the parser makes; all
// of it is freed at once with the parser.
class Arena {
public:
    void* allocate(std::size_t bytes, std::size_t align)
    {
        auto aligned = (m_cur + align - 1) & ~(align - 1);
        if (m_cur == 0 || aligned + bytes > m_end) {
            if (bytes > kChunk / 4) {
                m_chunks.emplace_back(new std::byte[bytes]);
                return m_chunks.back().get();
            }
            m_chunks.emplace_back(new std::byte[kChunk]);
            m_cur = reinterpret_cast<std::uintptr_t>(m_chunks.back().get());
            m_end = m_cur + kChunk;
            aligned = m_cur;
        }
        m_cur = aligned + bytes;
        return reinterpret_cast<void*>(aligned);
    }

    QStringView copy(const char16_t* s, qsizetype n)
    {
        if (n == 0)
            return QStringView(u"", 0);
        auto* dst = static_cast<char16_t*>(allocate(std::size_t(n) * sizeof(char16_t), alignof(char16_t)));
        std::memcpy(dst, s, std::size_t(n) * sizeof(char16_t));
        return QStringView(dst, n);
    }

private:
    static constexpr std::size_t kChunk = 64 * 1024;
    std::vector<std::unique_ptr<std::byte[]>> m_chunks;
    std::uintptr_t m_cur = 0;
    std::uintptr_t m_end = 0;
};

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
    QList<QString> sources; // keeps the texts that elements view alive

    Pending pendingText;
    Pending pendingTag;
    bool inTag = false;
    bool anyWhiteSpace = false; // HtmlTagSeparators::WhiteSpace

    std::vector<HtmlParam> params; // scratch for the tag being cut
    std::u16string collapsed; // scratch for text decoding
    std::u16string decoded;

    std::deque<HtmlElement>* elements = nullptr;

    QStringView upper(QStringView s)
    {
        qsizetype i = 0;
        while (i < s.size() && !isLowerAscii(s[i].unicode()))
            ++i;
        if (i == s.size())
            return s;
        auto* dst = static_cast<char16_t*>(arena.allocate(std::size_t(s.size()) * sizeof(char16_t), alignof(char16_t)));
        const char16_t* src = s.utf16();
        for (qsizetype k = 0; k < s.size(); ++k)
            dst[k] = isLowerAscii(src[k]) ? char16_t(src[k] - 32) : src[k];
        return QStringView(dst, s.size());
    }

    HtmlParam makeParam(QStringView raw)
    {
        HtmlParam param;
        param.Raw = raw;
        QStringView namePart = raw;
        const qsizetype eq = raw.indexOf(u'=');
        if (eq >= 0) {
            QStringView value = raw.sliced(eq + 1);
            if (value.size() > 1 && value.front() == u'"' && value.back() == u'"')
                value = value.sliced(1, value.size() - 2);
            param.Value = value;
            namePart = raw.first(eq);
        }
        param.Name = upper(namePart);
        return param;
    }

    template <bool AnyWhiteSpace>
    static bool separates(char16_t c)
    {
        if constexpr (AnyWhiteSpace)
            return c == u' ' || QChar::isSpace(c);
        else
            return c == u' ';
    }

    template <bool AnyWhiteSpace>
    HtmlTag makeTag(QStringView raw)
    {
        HtmlTag tag;
        tag.Raw = raw;
        const char16_t* s = raw.utf16();
        const qsizetype n = raw.size();
        qsizetype blank = 0;
        while (blank < n && !separates<AnyWhiteSpace>(s[blank]))
            ++blank;
        tag.Name = upper(raw.first(blank));
        if (blank == n)
            return tag;

        // Only a separator outside double quotes splits.
        params.clear();
        bool quoted = false;
        qsizetype start = blank + 1;
        for (qsizetype i = start; i < n; ++i) {
            if (s[i] == u'"') {
                quoted = !quoted;
            } else if (!quoted && separates<AnyWhiteSpace>(s[i])) {
                if (i > start)
                    params.push_back(makeParam(raw.sliced(start, i - start)));
                start = i + 1;
            }
        }
        if (n > start)
            params.push_back(makeParam(raw.sliced(start)));
        if (!params.empty()) {
            auto* dst = static_cast<HtmlParam*>(arena.allocate(params.size() * sizeof(HtmlParam), alignof(HtmlParam)));
            std::memcpy(static_cast<void*>(dst), params.data(), params.size() * sizeof(HtmlParam));
            tag.Params = std::span<const HtmlParam>(dst, params.size());
        }
        return tag;
    }

    QStringView decodeText(QStringView raw)
    {
        const char16_t* s = raw.utf16();
        const qsizetype n = raw.size();
        qsizetype i = 0;
        while (i < n && s[i] != u'\n' && s[i] != u'&' && !(s[i] == u' ' && i + 1 < n && s[i + 1] == u' '))
            ++i;
        if (i == n)
            return raw;

        collapsed.clear();
        for (qsizetype k = 0; k < n; ++k) {
            const char16_t c = s[k] == u'\n' ? u' ' : s[k];
            if (c == u' ' && !collapsed.empty() && collapsed.back() == u' ')
                continue;
            collapsed.push_back(c);
        }

        // One forward scan; the output is never longer than its input.
        decoded.clear();
        const char16_t* t = collapsed.data();
        const qsizetype m = qsizetype(collapsed.size());
        qsizetype r = 0;
        while (r < m) {
            if (t[r] != u'&') {
                decoded.push_back(t[r++]);
                continue;
            }
            qsizetype j = r + 1;
            while (j < m && t[j] != u';' && t[j] != u' ' && t[j] != u'&')
                ++j;
            if (j == m) { // no terminator: the rest stays as written
                decoded.append(t + r, std::size_t(m - r));
                break;
            }
            if (t[j] == u'&') { // a later '&' starts the reference again
                decoded.append(t + r, std::size_t(j - r));
                r = j;
                continue;
            }
            const qsizetype len = j - r + 1; // terminator included
            if (len > 2 && t[r + 1] == u'#') {
                const int code = referenceNumber(t + r + 2, j - r - 2);
                if (code >= 0 && code <= 255)
                    decoded.push_back(numericEntityChar(code));
                else
                    decoded.append(t + r, std::size_t(len));
                r = j + 1;
            } else if (const int code = lookupEntity(t + r, len); code >= 0) {
                // Stands for its numeric form, which is decoded at once.
                decoded.push_back(numericEntityChar(code));
                r = j + 1;
            } else {
                decoded.push_back(u'&');
                ++r;
            }
        }
        return arena.copy(decoded.data(), qsizetype(decoded.size()));
    }

    void addText()
    {
        if (inTag || pendingText.empty())
            return;
        const QStringView raw = pendingText.take(arena);
        elements->emplace_back(HtmlText {decodeText(raw), raw});
    }

    void addTag()
    {
        inTag = false;
        const QStringView raw = pendingTag.take(arena);
        elements->emplace_back(anyWhiteSpace ? makeTag<true>(raw) : makeTag<false>(raw));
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
