#include "editor/text/webschemepass.h"

#include "editor/text/documenteditor.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace {

using Sci = QsciScintillaBase;

long bgr(const QColor& c) { return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16); }

// Stretches of an edit this close together are searched as one.
constexpr std::int64_t ScanSlack = 8192;
// What a search reads past the edit and the region it lands in at first: a
// key's search reads little more than its region (a style block is a few
// hundred bytes), and grows only when a marker is still open.
constexpr std::int64_t FirstLookSlack = 256;
// Looking around one piece of an edit costs about as much as searching this
// many bytes.
constexpr std::int64_t DensePieceBytes = 96;
constexpr std::size_t ManyPieces = 1024;

} // namespace

WebSchemePass::WebSchemePass(DocumentEditor* editor)
    : QObject(editor)
    , m_editor(editor)
    , m_sci(editor->scintilla())
{
    setObjectName(QStringLiteral("webSchemePass"));
    defineIndicators();
    editor->watchEdits(this,
                       [this](qint64 position, qint64 inserted, qint64 deleted,
                              const DocumentEditor::EditPieces& pieces) {
                           modified(position, inserted, deleted, pieces);
                       });
    // Told when the view paints: a paint queued for nothing would only
    // keep every key waiting on one more turn of the event loop.
    connect(m_sci, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if ((updated & (Sci::SC_UPDATE_CONTENT | Sci::SC_UPDATE_V_SCROLL)) && needsPaint())
            schedulePaint();
    });
    const Searched searched = rescan(0, length());
    if (searched.to > searched.from)
        m_stale.emplace_back(searched.from, searched.to);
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

void WebSchemePass::modified(std::int64_t position, std::int64_t inserted, std::int64_t deleted,
                             const DocumentEditor::EditPieces& pieces)
{
    if (m_detached || (inserted <= 0 && deleted <= 0))
        return;
    // Edits told in pieces (replacements, insertions at many places) also
    // clear indicators themselves: what was drawn is no longer known.
    if (!pieces.list.empty())
        m_drawn.valid = false;
    if (pieces.list.size() > 1 && modifiedInPieces(position, inserted, deleted, pieces)) {
        schedulePaint();
        return;
    }
    const std::int64_t oldLength = length() - inserted + deleted;
    if (deleted > 0)
        shift(position, deleted, false, oldLength);
    if (inserted > 0)
        shift(position, inserted, true, oldLength - deleted);
    const Searched searched = rescan(position, position + inserted);
    if (searched.to > searched.from)
        m_stale.emplace_back(searched.from, searched.to);
    // A key's colours are set before the paint it leads to, without a turn
    // of the event loop of their own; other edits may come in numbers, and
    // are drawn once they are all in.
    if (m_editor->handlingKey())
        paintNow();
    else
        schedulePaint();
}

// A search reads only the markers of the table, each opening with the one
// '<' it holds, and goes by those inside a region other than its end marker
// and by end markers outside any. A piece that takes bytes only of markers the
// search went by, and into which no marker of the new text reaches, leaves
// the regions as they were, moved. Only the pieces that may change them, with
// those closer to them than a marker is long, are searched again.
bool WebSchemePass::modifiedInPieces(std::int64_t position, std::int64_t inserted, std::int64_t deleted,
                                     const DocumentEditor::EditPieces& told)
{
    using WebSchemes::Region;
    const std::vector<DocumentEditor::EditPiece>& pieces = told.list;
    const std::int64_t docLength = length();
    const std::size_t n = pieces.size();
    // The pieces must make up the change, front to back and apart.
    {
        std::int64_t end = position;
        std::int64_t delta = 0;
        for (const DocumentEditor::EditPiece& e : pieces) {
            if (e.position < end || e.inserted < 0 || e.deleted < 0 || (told.same && e.inserted != told.bytes.size()))
                return false;
            end = e.position + e.inserted;
            delta += e.inserted - e.deleted;
        }
        if (pieces.front().position != position || end != position + inserted || delta != inserted - deleted
            || end > docLength)
            return false;
    }
    // A replacement made all through the page puts the same bytes
    // everywhere: when no marker can reach into those, wherever they stand,
    // the new text need not be read at all.
    const bool inert
        = told.same && !WebSchemes::markerMayOverlap(std::string_view(told.bytes.constData(), told.bytes.size()));
    // Otherwise the text around every piece is read: for many pieces this
    // close together one search through the stretch costs less.
    if (!inert && n > ManyPieces && inserted < std::int64_t(n) * DensePieceBytes)
        return false;
    const std::int64_t longest = std::int64_t(WebSchemes::longestMarker());
    const std::int64_t oldLength = docLength - inserted + deleted;
    const std::int64_t firstOld = position;
    const std::int64_t lastOldEnd = position + deleted;

    // The regions reaching into the pieces' stretch, as before the change;
    // those after it only move.
    const std::size_t k0 = m_regions.partitionPoint([firstOld](const Region& r) { return r.end < firstOld; });
    const std::size_t k1
        = std::max(k0, m_regions.partitionPoint([lastOldEnd](const Region& r) { return r.start < lastOldEnd; }));
    std::vector<Region> near;
    near.reserve(k1 - k0);
    for (std::size_t k = k0; k < k1; ++k)
        near.push_back(m_regions.at(k));

    // The new text, read on both sides of Scintilla's gap, which stays where it is.
    const std::int64_t gap = std::clamp<std::int64_t>(send(Sci::SCI_GETGAPPOSITION), 0, docLength);
    const char* front = bytesAt(0, gap);
    const char* back = gap < docLength ? bytesAt(gap, docLength - gap) : nullptr;
    std::string joined;
    auto bytes = [&](std::int64_t from, std::int64_t to) -> std::string_view {
        if (to <= gap)
            return {front + from, std::size_t(to - from)};
        if (from >= gap)
            return {back + (from - gap), std::size_t(to - from)};
        joined.assign(front + from, std::size_t(gap - from));
        joined.append(back, std::size_t(to - gap));
        return joined;
    };

    auto marker = [&near](std::size_t i) {
        const Region& r = near[i / 2];
        return i % 2 == 0 ? std::pair {r.start, r.openEnd} : std::pair {r.closeStart, r.end};
    };
    const std::size_t markers = 2 * near.size();
    std::size_t m = 0;
    std::int64_t delta = 0; // how far the pieces so far moved what follows
    // Stretches of the new text to search again; those that lie close are
    // searched as one.
    std::vector<std::pair<std::int64_t, std::int64_t>> again;
    auto searchAgain = [&again](std::int64_t from, std::int64_t to) {
        if (!again.empty() && from - again.back().second < ScanSlack)
            again.back().second = to;
        else
            again.emplace_back(from, to);
    };
    // Pieces closer together than a marker is long stand or fall together:
    // a marker may lie across them.
    std::int64_t groupFrom = 0;
    std::int64_t groupTo = -longest;
    bool groupChanges = false;
    for (const DocumentEditor::EditPiece& piece : pieces) {
        const std::int64_t s = piece.position;
        const std::int64_t e = s + piece.inserted;
        if (s - groupTo >= longest) {
            if (groupChanges)
                searchAgain(groupFrom, groupTo);
            groupFrom = s;
            groupChanges = false;
        }
        groupTo = e;
        // It changes the regions when it takes bytes of a marker the search
        // acted on...
        const std::int64_t oldFrom = s - delta;
        const std::int64_t oldTo = oldFrom + piece.deleted;
        delta += piece.inserted - piece.deleted;
        if (groupChanges)
            continue;
        while (m < markers && marker(m).second <= oldFrom)
            ++m;
        for (std::size_t i = m; i < markers && marker(i).first < oldTo; ++i) {
            if (marker(i).first < marker(i).second) {
                groupChanges = true;
                break;
            }
        }
        if (groupChanges)
            continue;
        // ...or when a marker of the new text reaches into it.
        if (inert)
            continue;
        const std::int64_t from = std::max<std::int64_t>(0, s - (longest - 1));
        const std::int64_t to = std::min(docLength, e + longest - 1);
        groupChanges = WebSchemes::markerTouches(bytes(from, to), from, s, e);
    }
    if (groupChanges)
        searchAgain(groupFrom, groupTo);

    // Every boundary moves as the pieces, told one by one, would move it
    // (see shift()).
    {
        std::size_t j = 0;
        std::int64_t passed = 0; // how far the pieces before j moved what follows
        auto move = [&](std::int64_t b, bool staysAtEdit) {
            while (j < n && pieces[j].position - passed + pieces[j].deleted < b) {
                passed += pieces[j].inserted - pieces[j].deleted;
                ++j;
            }
            std::int64_t pos = b + passed;
            for (std::size_t i = j; i < n && pieces[i].position <= pos; ++i) {
                const std::int64_t p = pieces[i].position;
                if (pos >= p + pieces[i].deleted)
                    pos -= pieces[i].deleted;
                else if (pos > p)
                    pos = p;
                if (pos > p || (pos == p && !staysAtEdit))
                    pos += pieces[i].inserted;
            }
            return pos;
        };
        for (Region& r : near) {
            const bool openAtEnd = r.closeStart == r.end && r.end == oldLength;
            r.start = move(r.start, false);
            r.openEnd = move(r.openEnd, true);
            r.closeStart = move(r.closeStart, false);
            r.end = move(r.end, !openAtEnd);
        }
    }
    // Their colours are drawn afresh (see the end).
    m_regions.splice(k0, k1, near);
    m_regions.shiftFrom(k0 + near.size(), inserted - deleted);

    std::int64_t staleFrom = position;
    std::int64_t staleTo = position + inserted;
    std::vector<std::pair<std::int64_t, std::int64_t>> stale;
    for (const auto& [from, to] : m_stale) {
        if (to < firstOld) {
            stale.emplace_back(from, to);
        } else if (from > lastOldEnd) {
            stale.emplace_back(from + inserted - deleted, to + inserted - deleted);
        } else {
            staleFrom = std::min(staleFrom, from);
            if (to > lastOldEnd)
                staleTo = std::max(staleTo, to + inserted - deleted);
        }
    }
    m_stale = std::move(stale);

    std::int64_t searchedTo = 0; // before here the regions are the new text's
    for (const auto& [from, to] : again) {
        if (to < searchedTo)
            continue;
        const Searched searched = rescan(std::max(from, searchedTo), to);
        staleFrom = std::min(staleFrom, searched.from);
        staleTo = std::max(staleTo, searched.to);
        searchedTo = searched.until;
    }

    // Every region the colours go from is drawn afresh.
    for (std::size_t k = m_regions.partitionPoint([staleFrom](const Region& r) { return r.end <= staleFrom; });
         k < m_regions.size(); ++k) {
        const Region r = m_regions.at(k);
        if (r.start >= staleTo)
            break;
        staleFrom = std::min(staleFrom, r.start);
        staleTo = std::max(staleTo, r.end);
        m_regions.setPainted(k, false);
    }
    m_stale.emplace_back(staleFrom, staleTo);
    return true;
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
    moveDrawn(p, n, insert);
}

// Scintilla keeps every indicator's value on the bytes an edit leaves and
// gives inserted bytes values of its own choosing: those are set again.
void WebSchemePass::moveDrawn(std::int64_t p, std::int64_t n, bool insert)
{
    if (!m_drawn.valid)
        return;
    auto move = [p, n, insert](std::int64_t& pos) {
        if (insert) {
            if (pos > p)
                pos += n;
        } else if (pos >= p + n) {
            pos -= n;
        } else if (pos > p) {
            pos = p;
        }
    };
    auto moveAll = [&move](Runs& runs) {
        for (auto& [from, to] : runs) {
            move(from);
            move(to);
        }
        std::erase_if(runs, [](const auto& run) { return run.second <= run.first; });
    };
    move(m_drawn.start);
    move(m_drawn.end);
    for (Runs& runs : m_drawn.runs)
        moveAll(runs);
    moveAll(m_drawn.unknown);
    // Only bytes typed into the region count: typing elsewhere leaves it be.
    if (insert && p >= m_drawn.start && p < m_drawn.end)
        m_drawn.unknown.emplace_back(p, p + n);
}

WebSchemePass::Searched WebSchemePass::rescan(std::int64_t editStart, std::int64_t editEnd)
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

    // An edit inside a region most likely ends its search at that region's end.
    std::int64_t reach = editEnd;
    if (const std::size_t k = firstEndingAfter(editEnd); k < m_regions.size() && m_regions.at(k).start <= editEnd)
        reach = std::max(reach, m_regions.at(k).end);
    std::int64_t window = (reach - a) + FirstLookSlack;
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

    // Old regions from a up to q give way to the new search's; searched to
    // the end, all of them do (one an edit squeezed to the end is gone).
    const std::size_t replaceTo = q >= docLength
        ? m_regions.size()
        : std::max(replaceFrom, m_regions.partitionPoint([q](const Region& r) { return r.start < q; }));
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
    return Searched {a, staleEnd, q};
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
    if (from < m_drawn.end && to > m_drawn.start)
        m_drawn.valid = false;
    for (int ind = MarkerForeIndicator; ind <= LastIndicator; ++ind) {
        send(Sci::SCI_SETINDICATORCURRENT, ind);
        send(Sci::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(from), long(to - from));
    }
}

std::pair<std::int64_t, std::int64_t> WebSchemePass::visibleBytes() const
{
    const long firstDisplay = send(Sci::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = std::max(1L, send(Sci::SCI_LINESONSCREEN));
    const long firstLine = send(Sci::SCI_DOCLINEFROMVISIBLE, firstDisplay);
    const long lastLine = send(Sci::SCI_DOCLINEFROMVISIBLE, firstDisplay + onScreen + 1);
    return {send(Sci::SCI_POSITIONFROMLINE, firstLine), send(Sci::SCI_GETLINEENDPOSITION, lastLine)};
}

bool WebSchemePass::needsPaint() const
{
    if (m_detached)
        return false;
    if (!m_stale.empty())
        return true;
    const auto [from, to] = visibleBytes();
    for (std::size_t k = m_regions.partitionPoint([from](const WebSchemes::Region& r) { return r.end < from; });
         k < m_regions.size() && m_regions.at(k).start <= to; ++k) {
        if (!m_regions.painted(k))
            return true;
    }
    return false;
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
    paintNow();
}

void WebSchemePass::paintNow()
{
    refreshStale();
    paintVisible();
}

// Stale colours go: regions in view get theirs again, the rest of the bytes
// none. Only indicators that differ from what they should be are set, so
// Scintilla redraws just the text whose colours changed, as it would for
// its own styles.
void WebSchemePass::refreshStale()
{
    if (m_stale.empty())
        return;
    const auto [viewFrom, viewTo] = visibleBytes();
    const std::int64_t docLength = length();
    for (const auto& [from, staleTo] : m_stale) {
        const std::int64_t to = std::min(staleTo, docLength);
        std::int64_t cleared = from;
        for (std::size_t k = m_regions.partitionPoint([from](const WebSchemes::Region& r) { return r.end <= from; });
             k < m_regions.size(); ++k) {
            const WebSchemes::Region r = m_regions.at(k);
            if (r.start >= to)
                break;
            if (r.end < viewFrom || r.start > viewTo) {
                // Out of view: its colours go with the rest, drawn when it comes into view.
                m_regions.setPainted(k, false);
                continue;
            }
            clear(cleared, r.start);
            draw(k);
            cleared = std::max(cleared, r.end);
        }
        clear(cleared, to);
    }
    m_stale.clear();
}

void WebSchemePass::paintVisible()
{
    const auto [from, to] = visibleBytes();
    for (std::size_t k = m_regions.partitionPoint([from](const WebSchemes::Region& r) { return r.end < from; });
         k < m_regions.size() && m_regions.at(k).start <= to; ++k) {
        if (!m_regions.painted(k))
            draw(k);
    }
}

void WebSchemePass::ensurePainted(std::int64_t byte)
{
    if (m_detached)
        return;
    m_editor->flushEdits();
    if (m_paintQueued)
        paintPending();
    refreshStale();
    const std::size_t k = m_regions.partitionPoint([byte](const WebSchemes::Region& r) { return r.end <= byte; });
    if (k < m_regions.size() && m_regions.at(k).start <= byte && !m_regions.painted(k))
        draw(k);
}

void WebSchemePass::draw(std::size_t index)
{
    m_regions.setPainted(index);
    const WebSchemes::Region r = m_regions.at(index);
    // What each indicator covers in the region, in order, neighbours merged.
    std::array<Runs, IndicatorCount> runs;
    auto cover = [&runs](int indicator, std::int64_t from, std::int64_t len) {
        if (len <= 0)
            return;
        auto& spans = runs[std::size_t(indicator - MarkerForeIndicator)];
        if (!spans.empty() && spans.back().second == from)
            spans.back().second = from + len;
        else
            spans.emplace_back(from, from + len);
    };
    for (int ind : {MarkerForeIndicator, MarkerBackIndicator})
        cover(ind, r.start, r.openEnd - r.start);
    const std::int64_t len = r.closeStart - r.openEnd;
    if (WebSchemes::table()[std::size_t(r.scheme)].kind == WebSchemes::RegionKind::Css && len > 0) {
        CssScanner::scan(std::string_view(bytesAt(r.openEnd, len), std::size_t(len)), CssScanner::Initial,
                         [&](std::size_t at, std::size_t n, CssScanner::Token t) {
                             cover(FirstCssIndicator + 2 * int(t), r.openEnd + std::int64_t(at), std::int64_t(n));
                             cover(FirstCssIndicator + 2 * int(t) + 1, r.openEnd + std::int64_t(at), std::int64_t(n));
                         });
    }
    for (int ind : {MarkerForeIndicator, MarkerBackIndicator})
        cover(ind, r.closeStart, r.end - r.closeStart);

    // Where Scintilla may hold other values than `runs`: all of the region,
    // unless it is the one drawn last, whose runs are known but for the
    // bytes typed since.
    const bool known = m_drawn.valid && m_drawn.start == r.start && m_drawn.end == r.end;
    Runs unknown = known ? m_drawn.unknown : Runs {{r.start, r.end}};
    std::sort(unknown.begin(), unknown.end());
    {
        Runs merged;
        for (const auto& [from, to] : unknown) {
            if (!merged.empty() && from <= merged.back().second)
                merged.back().second = std::max(merged.back().second, to);
            else
                merged.emplace_back(from, to);
        }
        unknown = std::move(merged);
    }
    static const Runs none;
    auto covered = [](const Runs& spans, std::int64_t at) {
        const auto it = std::upper_bound(spans.begin(), spans.end(), at,
                                         [](std::int64_t pos, const auto& span) { return pos < span.first; });
        return it != spans.begin() && at < std::prev(it)->second;
    };
    std::vector<std::int64_t> cuts;
    for (std::size_t i = 0; i < IndicatorCount; ++i) {
        const Runs& want = runs[i];
        const Runs& held = known ? m_drawn.runs[i] : none;
        if (known && unknown.empty() && want == held)
            continue;
        cuts.clear();
        cuts.push_back(r.start);
        cuts.push_back(r.end);
        for (const Runs* spans : {&want, &held, static_cast<const Runs*>(&unknown)})
            for (const auto& [from, to] : *spans) {
                cuts.push_back(std::clamp(from, r.start, r.end));
                cuts.push_back(std::clamp(to, r.start, r.end));
            }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        // Stretches to set, each wanted on or off, neighbours merged.
        bool selected = false;
        std::int64_t setFrom = 0;
        std::int64_t setTo = 0;
        bool setOn = false;
        auto flush = [&] {
            if (setTo > setFrom) {
                if (!selected) {
                    send(Sci::SCI_SETINDICATORCURRENT, MarkerForeIndicator + int(i));
                    selected = true;
                }
                send(setOn ? Sci::SCI_INDICATORFILLRANGE : Sci::SCI_INDICATORCLEARRANGE,
                     static_cast<unsigned long>(setFrom), long(setTo - setFrom));
            }
            setFrom = setTo = 0;
        };
        for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
            const std::int64_t from = cuts[c];
            const bool on = covered(want, from);
            if (!covered(unknown, from) && on == covered(held, from))
                continue;
            if (setTo == from && setOn == on) {
                setTo = cuts[c + 1];
                continue;
            }
            flush();
            setFrom = from;
            setTo = cuts[c + 1];
            setOn = on;
        }
        flush();
    }
    m_drawn.valid = true;
    m_drawn.start = r.start;
    m_drawn.end = r.end;
    m_drawn.runs = std::move(runs);
    m_drawn.unknown.clear();
}

void WebSchemePass::detach()
{
    if (m_detached)
        return;
    clear(0, length());
    m_drawn.valid = false;
    m_detached = true;
    m_regions.clear();
    m_stale.clear();
    disconnect(m_sci, nullptr, this, nullptr);
    m_editor->unwatchEdits(this);
}
