#include "editor/html/htmlutf8tokenizer.h"

#include "editor/html/htmlcutter.h"

#include <array>
#include <cstdint>
#include <string>

struct HtmlUtf8Tokenizer::Storage {
    HtmlCutting::Arena arena; // what one tag() or text() cut
    HtmlCutting::Cutter<char> cutter {arena};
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

enum ByteClass : std::uint8_t { Plain,
                                Stop,
                                Long };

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
        const bool second = c == 0xe0 ? cont(1, 0xa0) : c == 0xed ? cont(1, 0x80, 0x9f)
                                                                  : cont(1);
        return second && cont(2) ? 3 : 0;
    }
    if (c >= 0xf0 && c <= 0xf4) {
        const bool second = c == 0xf0 ? cont(1, 0x90) : c == 0xf4 ? cont(1, 0x80, 0x8f)
                                                                  : cont(1);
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

    HtmlCutting::QuoteReader<unsigned char> quotes(s, n);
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
            if (m_anyWhiteSpace) {
                // Read as it stands, '<' and line breaks kept, to its '>'
                // outside quoted values or the end of a quote's line.
                const auto [end, gt] = quotes.tagEnd(start);
                for (qsizetype k = start; k < end;) {
                    if (s[k] < 0x80)
                        ++k;
                    else if (const qsizetype len = utf8Length(s + k, n - k))
                        k += len;
                    else
                        return false;
                }
                if (end == n) {
                    i = n - 1;
                    break;
                }
                add(start, end, flags);
                inTag = false;
                start = -1;
                flags = 0;
                i = gt ? end : end - 1; // a line break is read as any other
            }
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
            if (m_anyWhiteSpace || (s[k] != '<' && s[k] != '\r' && s[k] != '\n')) {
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
    // In the reading for writing back, a tag stands as written.
    const unsigned changes = token.isTag()
        ? (m_anyWhiteSpace ? 0 : token.m_flags & (Token::HasLt | Token::HasBreak))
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
