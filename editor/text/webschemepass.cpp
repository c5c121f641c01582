#include "editor/text/webschemepass.h"

#include "editor/text/documenteditor.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

long bgr(const QColor& c) { return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16); }

// Enough text after an edit that a nearby end marker is usually found at once.
constexpr std::int64_t ScanSlack = 8192;

} // namespace

WebSchemePass::WebSchemePass(DocumentEditor* editor)
    : QObject(editor)
    , m_editor(editor)
    , m_sci(editor->scintilla())
{
    setObjectName(QStringLiteral("webSchemePass"));
    defineIndicators();
    editor->watchEdits(this, [this](qint64 position, qint64 inserted, qint64 deleted) {
        modified(position, inserted, deleted);
    });
    connect(m_sci, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & (Sci::SC_UPDATE_CONTENT | Sci::SC_UPDATE_V_SCROLL))
            schedulePaint();
    });
    rescan(0, length());
    schedulePaint();
}

WebSchemePass::~WebSchemePass() = default;

long WebSchemePass::send(unsigned int msg, unsigned long w, long l) const { return m_sci->SendScintilla(msg, w, l); }

std::int64_t WebSchemePass::length() const { return send(Sci::SCI_GETLENGTH); }

const char* WebSchemePass::bytesAt(std::int64_t from, std::int64_t len) const
{
    return reinterpret_cast<const char*>(send(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), long(len)));
}

void WebSchemePass::defineIndicators()
{
    auto define = [this](int indicator, int style, const QColor& colour, bool under) {
        const bool visible = colour.isValid();
        send(Sci::SCI_INDICSETSTYLE, indicator, visible ? style : Sci::INDIC_HIDDEN);
        if (visible)
            send(Sci::SCI_INDICSETFORE, indicator, bgr(colour));
        send(Sci::SCI_INDICSETALPHA, indicator, 255);
        send(Sci::SCI_INDICSETOUTLINEALPHA, indicator, 255);
        send(Sci::SCI_INDICSETUNDER, indicator, under ? 1 : 0);
    };
    define(MarkerForeIndicator, Sci::INDIC_TEXTFORE, QColor(Qt::red), false);
    define(MarkerBackIndicator, Sci::INDIC_STRAIGHTBOX, QColor(0xFF, 0xF3, 0xD7), true);
    for (int k = 0; k < CssScanner::TokenCount; ++k) {
        define(FirstCssIndicator + 2 * k, Sci::INDIC_TEXTFORE, m_colours[std::size_t(k)].foreground, false);
        define(FirstCssIndicator + 2 * k + 1, Sci::INDIC_STRAIGHTBOX, m_colours[std::size_t(k)].background, true);
    }
}

void WebSchemePass::setCssColours(const std::array<Colours, CssScanner::TokenCount>& colours)
{
    m_colours = colours;
    if (!m_detached)
        defineIndicators();
    m_sci->viewport()->update();
}

void WebSchemePass::modified(std::int64_t position, std::int64_t inserted, std::int64_t deleted)
{
    if (m_detached || (inserted <= 0 && deleted <= 0))
        return;
    const std::int64_t oldLength = length() - inserted + deleted;
    if (deleted > 0)
        shift(position, deleted, false, oldLength);
    if (inserted > 0)
        shift(position, inserted, true, oldLength - deleted);
    rescan(position, position + inserted);
    schedulePaint();
}

void WebSchemePass::shift(std::int64_t p, std::int64_t n, bool insert, std::int64_t oldLength)
{
    using WebSchemes::Region;
    // An insertion exactly at a boundary lands inside the region for its
    // inside and its open end, outside for a closed region's end.
    auto move = [&](std::int64_t& pos, bool staysAtEdit) {
        if (insert) {
            if (pos > p || (pos == p && !staysAtEdit))
                pos += n;
        } else if (pos >= p + n) {
            pos -= n;
        } else if (pos > p) {
            pos = p;
        }
    };
    // Regions reaching the edit move field by field; those wholly after it
    // move together.
    const std::size_t first = m_regions.partitionPoint([p](const Region& r) { return r.end < p; });
    const std::int64_t wholeFrom = insert ? p : p + n;
    const std::size_t whole = m_regions.partitionPoint([wholeFrom](const Region& r) { return r.start < wholeFrom; });
    for (std::size_t k = first; k < whole; ++k) {
        Region r = m_regions.at(k);
        const bool openAtEnd = r.closeStart == r.end && r.end == oldLength;
        move(r.start, false);
        move(r.openEnd, true);
        move(r.closeStart, false);
        move(r.end, !openAtEnd);
        m_regions.set(k, r);
    }
    m_regions.shiftFrom(whole, insert ? n : -n);
    for (auto& [from, to] : m_stale) {
        move(from, false);
        move(to, false);
    }
}

void WebSchemePass::rescan(std::int64_t editStart, std::int64_t editEnd)
{
    using WebSchemes::Region;
    const std::int64_t docLength = length();
    const std::int64_t longest = std::int64_t(WebSchemes::longestMarker());
    std::int64_t a = std::max<std::int64_t>(0, editStart - (longest - 1));
    // Start inside no old region: its markers decide what follows.
    auto firstEndingAfter = [this](std::int64_t pos) {
        return m_regions.partitionPoint([pos](const Region& r) { return r.end <= pos; });
    };
    const std::size_t firstOld = firstEndingAfter(a);
    if (firstOld < m_regions.size() && m_regions.at(firstOld).start < a)
        a = m_regions.at(firstOld).start;
    // From here on every old region begins at or after a.
    const std::size_t replaceFrom = firstEndingAfter(a);

    std::int64_t window = (editEnd - a) + ScanSlack;
    WebSchemes::Scan scan;
    std::int64_t q = 0;
    for (;;) {
        const std::int64_t len = std::min(window, docLength - a);
        const bool atEnd = a + len >= docLength;
        scan = WebSchemes::scan(std::string_view(bytesAt(a, len), std::size_t(len)), a, atEnd);
        if (scan.open) {
            window *= 4;
            continue;
        }
        // The first place after the edit where the old and the new search
        // both stand outside every region: from there on they agree. Old
        // regions that begin between a and the edit's end may be gone or
        // changed, but where they reached still counts as the old search's
        // inside.
        q = std::min(std::max(editEnd, a) + 1, docLength);
        for (bool moved = true; moved;) {
            moved = false;
            for (const Region& r : scan.regions) {
                if (r.start < q && q < r.end) {
                    q = r.end;
                    moved = true;
                }
            }
            for (std::size_t k = firstEndingAfter(q); k < m_regions.size(); ++k) {
                const Region r = m_regions.at(k);
                if (r.start >= q)
                    break;
                if (q < r.end) {
                    q = r.end;
                    moved = true;
                }
            }
        }
        if (atEnd || q + longest <= a + len)
            break;
        window *= 4;
    }

    // Old regions from a up to q give way to the new search's.
    const std::size_t replaceTo
        = std::max(replaceFrom, m_regions.partitionPoint([q](const Region& r) { return r.start < q; }));
    // Colours go from everything searched again and from every region given up.
    std::int64_t staleEnd = q;
    if (replaceTo > replaceFrom)
        staleEnd = std::max(staleEnd, m_regions.at(replaceTo - 1).end);
    std::vector<Region> found;
    for (const Region& r : scan.regions) {
        if (r.start >= q)
            break;
        found.push_back(r);
    }
    m_regions.splice(replaceFrom, replaceTo, found);
    if (staleEnd > a)
        m_stale.emplace_back(a, staleEnd);
}

std::optional<WebSchemes::Region> WebSchemePass::regionAt(std::int64_t byte) const
{
    const std::size_t k = m_regions.partitionPoint([byte](const WebSchemes::Region& r) { return r.end <= byte; });
    if (k >= m_regions.size() || m_regions.at(k).start > byte)
        return std::nullopt;
    return m_regions.at(k);
}

std::optional<CssScanner::Token> WebSchemePass::cssTokenAt(std::int64_t byte) const
{
    const std::optional<WebSchemes::Region> r = regionAt(byte);
    if (!r || WebSchemes::table()[std::size_t(r->scheme)].kind != WebSchemes::RegionKind::Css || byte < r->openEnd
        || byte >= r->closeStart)
        return std::nullopt;
    const std::int64_t len = r->closeStart - r->openEnd;
    std::optional<CssScanner::Token> found;
    const std::size_t offset = std::size_t(byte - r->openEnd);
    CssScanner::scan(std::string_view(bytesAt(r->openEnd, len), std::size_t(len)), CssScanner::Initial,
                     [&](std::size_t at, std::size_t n, CssScanner::Token t) {
                         if (offset >= at && offset < at + n)
                             found = t;
                     });
    return found;
}

void WebSchemePass::schedulePaint()
{
    if (m_paintQueued || m_detached)
        return;
    m_paintQueued = true;
    QMetaObject::invokeMethod(this, &WebSchemePass::paintPending, Qt::QueuedConnection);
}

void WebSchemePass::clear(std::int64_t from, std::int64_t to)
{
    to = std::min(to, length());
    if (to <= from)
        return;
    for (int ind = MarkerForeIndicator; ind <= LastIndicator; ++ind) {
        send(Sci::SCI_SETINDICATORCURRENT, ind);
        send(Sci::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(from), long(to - from));
    }
}

void WebSchemePass::paintPending()
{
    if (m_detached) {
        m_paintQueued = false;
        return;
    }
    // Edits merged since are applied first (a paint queued meanwhile is this one).
    m_editor->flushEdits();
    m_paintQueued = false;
    for (const auto& [from, to] : m_stale)
        clear(from, to);
    m_stale.clear();
    paintVisible();
}

void WebSchemePass::paintVisible()
{
    const long firstDisplay = send(Sci::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = std::max(1L, send(Sci::SCI_LINESONSCREEN));
    const long firstLine = send(Sci::SCI_DOCLINEFROMVISIBLE, firstDisplay);
    const long lastLine = send(Sci::SCI_DOCLINEFROMVISIBLE, firstDisplay + onScreen + 1);
    const std::int64_t from = send(Sci::SCI_POSITIONFROMLINE, firstLine);
    const std::int64_t to = send(Sci::SCI_GETLINEENDPOSITION, lastLine);
    for (std::size_t k = m_regions.partitionPoint([from](const WebSchemes::Region& r) { return r.end < from; });
         k < m_regions.size() && m_regions.at(k).start <= to; ++k)
        paint(k);
}

void WebSchemePass::ensurePainted(std::int64_t byte)
{
    if (m_detached)
        return;
    m_editor->flushEdits();
    if (m_paintQueued)
        paintPending();
    for (const auto& [from, to] : m_stale)
        clear(from, to);
    m_stale.clear();
    const std::size_t k = m_regions.partitionPoint([byte](const WebSchemes::Region& r) { return r.end <= byte; });
    if (k < m_regions.size() && m_regions.at(k).start <= byte)
        paint(k);
}

void WebSchemePass::paint(std::size_t index)
{
    if (m_regions.painted(index))
        return;
    m_regions.setPainted(index);
    const WebSchemes::Region r = m_regions.at(index);
    auto fill = [this](int indicator, std::int64_t from, std::int64_t len) {
        if (len <= 0)
            return;
        send(Sci::SCI_SETINDICATORCURRENT, indicator);
        send(Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(from), long(len));
    };
    for (int ind : {MarkerForeIndicator, MarkerBackIndicator}) {
        fill(ind, r.start, r.openEnd - r.start);
        fill(ind, r.closeStart, r.end - r.closeStart);
    }
    if (WebSchemes::table()[std::size_t(r.scheme)].kind != WebSchemes::RegionKind::Css)
        return;
    const std::int64_t len = r.closeStart - r.openEnd;
    if (len <= 0)
        return;
    // Runs are filled per token kind, neighbours of one kind merged.
    std::int64_t runStart = 0;
    std::int64_t runLength = 0;
    int runToken = -1;
    auto flush = [&] {
        if (runToken >= 0) {
            fill(FirstCssIndicator + 2 * runToken, r.openEnd + runStart, runLength);
            fill(FirstCssIndicator + 2 * runToken + 1, r.openEnd + runStart, runLength);
        }
    };
    CssScanner::scan(std::string_view(bytesAt(r.openEnd, len), std::size_t(len)), CssScanner::Initial,
                     [&](std::size_t at, std::size_t n, CssScanner::Token t) {
                         if (int(t) == runToken && runStart + runLength == std::int64_t(at)) {
                             runLength += std::int64_t(n);
                             return;
                         }
                         flush();
                         runStart = std::int64_t(at);
                         runLength = std::int64_t(n);
                         runToken = int(t);
                     });
    flush();
}

void WebSchemePass::detach()
{
    if (m_detached)
        return;
    clear(0, length());
    m_detached = true;
    m_regions.clear();
    m_stale.clear();
    disconnect(m_sci, nullptr, this, nullptr);
    m_editor->unwatchEdits(this);
}
