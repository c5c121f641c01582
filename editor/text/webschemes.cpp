/*
 * Finds the scheme table's style and script regions in raw page bytes and decides whether an edit
 * could touch a start or end marker. Matching ignores ASCII case on the document side only, so the
 * table's markers must already be lower case. scan() walks from one '<' to the next. It takes the
 * first scheme whose start marker matches, then looks only for that scheme's end marker.
 * markerTouches() and markerMayOverlap() let a caller skip a fresh scan when neither the stretch
 * around an edit nor the inserted bytes can form part of any marker.
 */
#include "editor/text/webschemes.h"

#include <algorithm>
#include <cstring>

namespace WebSchemes {

namespace {

// Only A–Z are folded; bytes of 0x80 and above pass unchanged, so a UTF-8 multibyte sequence never
// matches a marker byte.
unsigned char lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

bool matchesAt(std::string_view bytes, std::size_t at, std::string_view marker)
{
    // Callers keep `at` no greater than bytes.size(), so the unsigned subtraction cannot wrap; a
    // marker that would run past the end fails here.
    if (bytes.size() - at < marker.size())
        return false;
    for (std::size_t k = 0; k < marker.size(); ++k)
        if (lower(static_cast<unsigned char>(bytes[at + k])) != static_cast<unsigned char>(marker[k]))
            return false;
    return true;
}

// Index of the next '<' at or after `from`, or npos.
std::size_t nextOpen(std::string_view bytes, std::size_t from)
{
    // Guards the pointer arithmetic below: a start at or past the end has nothing to search.
    if (from >= bytes.size())
        return std::string_view::npos;
    const void* p = std::memchr(bytes.data() + from, '<', bytes.size() - from);
    return p ? static_cast<std::size_t>(static_cast<const char*>(p) - bytes.data()) : std::string_view::npos;
}

} // namespace

const std::vector<Scheme>& table()
{
    // Built once on first use. Order matters: scan() takes the first start marker that matches,
    // and a region's scheme is its index here.
    static const std::vector<Scheme> schemes = {
        {"st1", "<style>", "</style>", RegionKind::Css},
        {"s2", "<script>", "</script>", RegionKind::JavaScript},
        {"s3", "<style type=\"text/css\">", "</style>", RegionKind::Css},
        {"s4", "<script language=\"javascript\" type=\"text/javascript\">", "</script>", RegionKind::JavaScript},
        {"s5", "<script language=\"javascript\">", "</script>", RegionKind::JavaScript},
    };
    return schemes;
}

std::size_t longestMarker()
{
    // Computed once from the table; markerTouches() uses it to know how far before a stretch a
    // marker could begin and still reach into it.
    static const std::size_t longest = [] {
        std::size_t n = 0;
        for (const Scheme& s : table())
            n = std::max({n, s.start.size(), s.end.size()});
        return n;
    }();
    return longest;
}

Scan scan(std::string_view bytes, std::int64_t base, bool atEnd)
{
    Scan result;
    const auto& schemes = table();
    std::size_t i = nextOpen(bytes, 0);
    while (i != std::string_view::npos) {
        // Index of the first scheme whose start marker matches at this '<', or -1 when none does.
        int found = -1;
        for (std::size_t s = 0; s < schemes.size(); ++s) {
            if (matchesAt(bytes, i, schemes[s].start)) {
                found = int(s);
                break;
            }
        }
        if (found < 0) {
            // Not a start marker: move on to the next '<' after this one.
            i = nextOpen(bytes, i + 1);
            continue;
        }
        const Scheme& scheme = schemes[std::size_t(found)];
        Region region;
        region.scheme = found;
        region.start = base + std::int64_t(i);
        region.openEnd = region.start + std::int64_t(scheme.start.size());
        // The end marker is searched only from the first '<' after the start marker, so it cannot
        // overlap it. For "<style>a</style>" at base 100 this gives start 100, openEnd 107,
        // closeStart 108 and end 116.
        std::size_t j = nextOpen(bytes, i + scheme.start.size());
        while (j != std::string_view::npos && !matchesAt(bytes, j, scheme.end))
            j = nextOpen(bytes, j + 1);
        if (j == std::string_view::npos) {
            // No end marker: the region runs to the end of these bytes. It is reported as open
            // only when the bytes stop short of the page's end, and the scan stops, because
            // everything after belongs to this region.
            region.closeStart = region.end = base + std::int64_t(bytes.size());
            result.open = !atEnd;
            result.regions.push_back(region);
            break;
        }
        region.closeStart = base + std::int64_t(j);
        region.end = region.closeStart + std::int64_t(scheme.end.size());
        result.regions.push_back(region);
        // The next start marker is looked for only after this region's end marker, so regions
        // never nest or overlap.
        i = nextOpen(bytes, j + scheme.end.size());
    }
    return result;
}

bool markerTouches(std::string_view bytes, std::int64_t base, std::int64_t from, std::int64_t to)
{
    // The table's markers once each, and the two bytes that follow their '<'
    // (lower case): most tags are passed over on those.
    struct Markers {
        std::vector<std::string_view> all;
        std::vector<std::pair<unsigned char, unsigned char>> follow;
        bool openOnce = true; // no '<' after the first byte
    };
    // Built once: the distinct markers, the distinct pairs of bytes that follow their '<', and
    // whether every marker holds its '<' only at the front.
    static const Markers markers = [] {
        Markers m;
        for (const Scheme& scheme : table()) {
            for (const std::string_view marker : {scheme.start, scheme.end}) {
                if (std::find(m.all.begin(), m.all.end(), marker) != m.all.end())
                    continue;
                m.all.push_back(marker);
                const std::pair<unsigned char, unsigned char> next {
                    marker.size() > 1 ? static_cast<unsigned char>(marker[1]) : 0,
                    marker.size() > 2 ? static_cast<unsigned char>(marker[2]) : 0};
                if (std::find(m.follow.begin(), m.follow.end(), next) == m.follow.end())
                    m.follow.push_back(next);
                m.openOnce = m.openOnce && marker.substr(1).find('<') == std::string_view::npos;
            }
        }
        // A marker too short to filter on turns the filter off.
        for (const std::string_view marker : m.all)
            if (marker.size() < 3)
                m.follow.clear();
        return m;
    }();
    // Whether a marker starting at index i ends after `from`. The two-byte filter rejects most
    // tags cheaply, and it is skipped near the end of the bytes, where fewer than three remain.
    auto reachesFrom = [&](std::size_t i) {
        if (!markers.follow.empty() && i + 2 < bytes.size()) {
            const std::pair<unsigned char, unsigned char> next {lower(static_cast<unsigned char>(bytes[i + 1])),
                                                                lower(static_cast<unsigned char>(bytes[i + 2]))};
            if (std::find(markers.follow.begin(), markers.follow.end(), next) == markers.follow.end())
                return false;
        }
        const std::int64_t at = base + std::int64_t(i);
        for (const std::string_view marker : markers.all)
            if (at + std::int64_t(marker.size()) > from && matchesAt(bytes, i, marker))
                return true;
        return false;
    };
    const std::int64_t size = std::int64_t(bytes.size());
    // Maps a document offset to an index into the bytes, clamped to [0, size], so offsets outside
    // the given bytes cannot index out of range.
    auto index = [&](std::int64_t pos) { return std::size_t(std::clamp<std::int64_t>(pos - base, 0, size)); };
    // The earliest start from which the longest marker could still reach `from`. With a longest
    // marker of 10 and from = 50, that is 41.
    const std::size_t before = index(from - std::int64_t(longestMarker() - 1));
    const std::size_t inside = index(from);
    const std::size_t end = index(to);
    // First, any marker that starts inside [from, to). For an empty stretch, inside == end and
    // this loop checks nothing.
    for (std::size_t i = nextOpen(bytes, inside); i != std::string_view::npos && i < end; i = nextOpen(bytes, i + 1))
        if (reachesFrom(i))
            return true;
    if (markers.openOnce) {
        // Of the '<' before the stretch only the last can open a marker
        // reaching into it: a marker holds no other.
        const void* last = inside > before ? memrchr(bytes.data() + before, '<', inside - before) : nullptr;
        return last && reachesFrom(std::size_t(static_cast<const char*>(last) - bytes.data()));
    }
    // Without the one-'<' property, each '<' in the lead-in before `from` has to be tried.
    for (std::size_t i = nextOpen(bytes, before); i != std::string_view::npos && i < inside; i = nextOpen(bytes, i + 1))
        if (reachesFrom(i))
            return true;
    return false;
}

bool markerMayOverlap(std::string_view inserted)
{
    // An empty insertion is treated as touchable, since a marker may span the point where it
    // stands.
    if (inserted.empty())
        return true;
    // Agrees with the marker's bytes from `at` on, as far as both go.
    auto agrees = [inserted](std::string_view marker, std::size_t at, std::size_t from) {
        // Compares only where marker and inserted bytes overlap, so a marker that runs past either
        // end still agrees.
        for (std::size_t k = 0; at + k < marker.size() && from + k < inserted.size(); ++k)
            if (lower(static_cast<unsigned char>(inserted[from + k])) != static_cast<unsigned char>(marker[at + k]))
                return false;
        return true;
    };
    for (const Scheme& scheme : table()) {
        for (const std::string_view marker : {scheme.start, scheme.end}) {
            // A marker starting before the insertion, with at least its first byte outside, whose
            // rest agrees with the inserted start. For example, "yle>" agrees with "<style>" from
            // index 3.
            for (std::size_t at = 1; at < marker.size(); ++at)
                if (agrees(marker, at, 0))
                    return true;
            // A marker opening inside the insertion. It may run past the insertion's end, as
            // "</sc" at index 2 of "ab</sc" does.
            for (std::size_t i = 0; i < inserted.size(); ++i)
                if (lower(static_cast<unsigned char>(inserted[i])) == static_cast<unsigned char>(marker.front())
                    && agrees(marker, 0, i))
                    return true;
        }
    }
    return false;
}

} // namespace WebSchemes
