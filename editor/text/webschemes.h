#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The scheme table of the web highlighter and the search for its regions in
// a page's UTF-8 bytes. Markers are matched without regard to (ASCII) case.
namespace WebSchemes {

enum class RegionKind { Css,
                        JavaScript };

struct Scheme {
    const char* name;
    std::string_view start; // lower case
    std::string_view end; // lower case
    RegionKind kind;
};

const std::vector<Scheme>& table();
// The longest start or end marker, in bytes.
std::size_t longestMarker();

// A region in document byte offsets: the start marker [start, openEnd), the
// inside [openEnd, closeStart) and the end marker [closeStart, end). A region
// left open at the end of the page has closeStart == end == the page's length.
struct Region {
    std::int64_t start = 0;
    std::int64_t openEnd = 0;
    std::int64_t closeStart = 0;
    std::int64_t end = 0;
    int scheme = 0;
    friend bool operator==(const Region&, const Region&) = default;
};

struct Scan {
    std::vector<Region> regions;
    // The last region's end marker lies beyond these bytes (not at the page's end).
    bool open = false;
};

// Scans `bytes`, which stand at document offset `base`. With `atEnd`, the
// bytes run to the end of the page, so a region without its end marker ends there.
Scan scan(std::string_view bytes, std::int64_t base, bool atEnd);

// Whether a start or end marker of the table in `bytes` (which stand at
// offset `base`) overlaps [from, to), or for an empty stretch holds `from`
// inside it. The bytes reach longestMarker() - 1 beyond both ends, or to the
// page's ends.
bool markerTouches(std::string_view bytes, std::int64_t base, std::int64_t from, std::int64_t to);
// Whether a marker could overlap `inserted` wherever those bytes stand: one
// of them opens inside, or one reaching in from before agrees with them. Any
// marker may reach across an empty stretch.
bool markerMayOverlap(std::string_view inserted);

} // namespace WebSchemes
