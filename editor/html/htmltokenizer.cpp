#include "editor/html/htmltokenizer.h"

#include "editor/html/htmlcutter.h"

#include <string>

using HtmlCutting::Arena;
using HtmlCutting::Cutter;

namespace {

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
