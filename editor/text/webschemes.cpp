#include "editor/text/webschemes.h"

#include <algorithm>
#include <cstring>

namespace WebSchemes {

namespace {

unsigned char lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

bool matchesAt(std::string_view bytes, std::size_t at, std::string_view marker)
{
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
    if (from >= bytes.size())
        return std::string_view::npos;
    const void* p = std::memchr(bytes.data() + from, '<', bytes.size() - from);
    return p ? static_cast<std::size_t>(static_cast<const char*>(p) - bytes.data()) : std::string_view::npos;
}

} // namespace

const std::vector<Scheme>& table()
{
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
        int found = -1;
        for (std::size_t s = 0; s < schemes.size(); ++s) {
            if (matchesAt(bytes, i, schemes[s].start)) {
                found = int(s);
                break;
            }
        }
        if (found < 0) {
            i = nextOpen(bytes, i + 1);
            continue;
        }
        const Scheme& scheme = schemes[std::size_t(found)];
        Region region;
        region.scheme = found;
        region.start = base + std::int64_t(i);
        region.openEnd = region.start + std::int64_t(scheme.start.size());
        std::size_t j = nextOpen(bytes, i + scheme.start.size());
        while (j != std::string_view::npos && !matchesAt(bytes, j, scheme.end))
            j = nextOpen(bytes, j + 1);
        if (j == std::string_view::npos) {
            region.closeStart = region.end = base + std::int64_t(bytes.size());
            result.open = !atEnd;
            result.regions.push_back(region);
            break;
        }
        region.closeStart = base + std::int64_t(j);
        region.end = region.closeStart + std::int64_t(scheme.end.size());
        result.regions.push_back(region);
        i = nextOpen(bytes, j + scheme.end.size());
    }
    return result;
}

} // namespace WebSchemes
