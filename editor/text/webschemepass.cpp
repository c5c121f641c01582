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
    const std::int64_t p = position;
    const bool insert = inserted > 0;
    const std::int64_t n = insert ? inserted : deleted;
    // An insertion exactly at a boundary lands inside the region for its
    // inside and its open end, outside for a closed region's end.
    auto shift = [&](std::int64_t& pos, bool staysAtEdit) {
        if (insert) {
            if (pos > p || (pos == p && !staysAtEdit))
                pos += n;
        } else if (pos >= p + n) {
            pos -= n;
        } else if (pos > p) {
            pos = p;
        }
    };
    const std::int64_t oldLength = insert ? length() - n : length() + n;
    for (WebSchemes::Region& r : m_regions) {
        if (r.end < p)
            continue;
        const bool openAtEnd = r.closeStart == r.end && r.end == oldLength;
        shift(r.start, false);
        shift(r.openEnd, true);
        shift(r.closeStart, false);
        shift(r.end, !openAtEnd);
    }
    for (auto& [from, to] : m_stale) {
        shift(from, false);
        shift(to, false);
    }
    rescan(p, insert ? p + n : p);
    schedulePaint();
}

void WebSchemePass::rescan(std::int64_t editStart, std::int64_t editEnd)
{
    using WebSchemes::Region;
    const std::int64_t docLength = length();
    const std::int64_t longest = std::int64_t(WebSchemes::longestMarker());
    std::int64_t a = std::max<std::int64_t>(0, editStart - (longest - 1));
    // Start inside no old region: its markers decide what follows.
    auto firstEndingAfter = [this](std::int64_t pos) {
        return std::partition_point(m_regions.begin(), m_regions.end(),
                                    [pos](const Region& r) { return r.end <= pos; });
    };
    auto firstOld = firstEndingAfter(a);
    if (firstOld != m_regions.end() && firstOld->start < a)
        a = firstOld->start;

    // Regions that begin between there and the edit's end are looked for
    // again; they may be gone or changed. Where they reached still counts
    // as the old search's inside when the two are matched up below.
    std::vector<Region> dropped;
    {
        std::size_t keep = 0;
        for (std::size_t k = 0; k < m_regions.size(); ++k) {
            if (m_regions[k].start >= a && m_regions[k].start <= editEnd) {
                dropped.push_back(m_regions[k]);
                continue;
            }
            m_regions[keep] = m_regions[k];
            m_painted[keep] = m_painted[k];
            ++keep;
        }
        m_regions.resize(keep);
        m_painted.resize(keep);
    }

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
        // both stand outside every region: from there on they agree.
        q = std::min(std::max(editEnd, a) + 1, docLength);
        for (bool moved = true; moved;) {
            moved = false;
            for (const Region& r : scan.regions) {
                if (r.start < q && q < r.end) {
                    q = r.end;
                    moved = true;
                }
            }
            for (auto it = firstEndingAfter(q); it != m_regions.end() && it->start < q; ++it) {
                if (q < it->end) {
                    q = it->end;
                    moved = true;
                }
            }
            for (const Region& r : dropped) {
                if (r.start < q && q < r.end) {
                    q = r.end;
                    moved = true;
                }
            }
        }
        if (atEnd || q + longest <= a + len)
            break;
        window *= 4;
    }

    std::vector<Region> merged;
    std::vector<bool> painted;
    merged.reserve(m_regions.size() + scan.regions.size());
    std::size_t i = 0;
    for (; i < m_regions.size() && m_regions[i].end <= a; ++i) {
        merged.push_back(m_regions[i]);
        painted.push_back(m_painted[i]);
    }
    for (const Region& r : scan.regions) {
        if (r.start >= q)
            break;
        merged.push_back(r);
        painted.push_back(false);
    }
    // Colours go from everything searched again and from every region given up.
    std::int64_t staleEnd = q;
    for (const Region& r : dropped)
        staleEnd = std::max(staleEnd, r.end);
    for (; i < m_regions.size(); ++i) {
        if (m_regions[i].start >= q) {
            merged.push_back(m_regions[i]);
            painted.push_back(m_painted[i]);
        } else {
            staleEnd = std::max(staleEnd, m_regions[i].end);
        }
    }
    m_regions = std::move(merged);
    m_painted = std::move(painted);
    if (staleEnd > a)
        m_stale.emplace_back(a, staleEnd);
}

const WebSchemes::Region* WebSchemePass::regionAt(std::int64_t byte) const
{
    auto it = std::partition_point(m_regions.begin(), m_regions.end(),
                                   [byte](const WebSchemes::Region& r) { return r.end <= byte; });
    if (it == m_regions.end() || it->start > byte)
        return nullptr;
    return &*it;
}

std::optional<CssScanner::Token> WebSchemePass::cssTokenAt(std::int64_t byte) const
{
    const WebSchemes::Region* r = regionAt(byte);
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
    m_paintQueued = false;
    if (m_detached)
        return;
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
    auto it = std::partition_point(m_regions.begin(), m_regions.end(),
                                   [from](const WebSchemes::Region& r) { return r.end < from; });
    for (; it != m_regions.end() && it->start <= to; ++it)
        paint(std::size_t(it - m_regions.begin()));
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
    auto it = std::partition_point(m_regions.begin(), m_regions.end(),
                                   [byte](const WebSchemes::Region& r) { return r.end <= byte; });
    if (it != m_regions.end() && it->start <= byte)
        paint(std::size_t(it - m_regions.begin()));
}

void WebSchemePass::paint(std::size_t index)
{
    if (m_painted[index])
        return;
    m_painted[index] = true;
    const WebSchemes::Region& r = m_regions[index];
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
    m_painted.clear();
    m_stale.clear();
    disconnect(m_sci, nullptr, this, nullptr);
    m_editor->unwatchEdits(this);
}
