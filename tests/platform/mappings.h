#pragma once

// The mappings of this process, as /proc/self/smaps tells them.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

struct Mapping {
    bool found = false;
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    std::string flags; // the VmFlags line's two-letter codes
    long hugeKb = 0; // AnonHugePages
};

// The mapping that holds the address.
inline Mapping mappingOf(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    Mapping m;
    bool inside = false;
    std::string line;
    while (std::getline(smaps, line)) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> begin >> dash >> end && dash == '-' && line.find(':') > line.find(' ')) {
            if (inside)
                break;
            inside = begin <= at && at < end;
            if (inside) {
                m.found = true;
                m.begin = begin;
                m.end = end;
            }
            continue;
        }
        if (!inside)
            continue;
        if (line.rfind("VmFlags:", 0) == 0)
            m.flags = line.substr(8);
        else if (line.rfind("AnonHugePages:", 0) == 0)
            m.hugeKb = std::strtol(line.c_str() + 14, nullptr, 10);
    }
    return m;
}

inline bool markedForHugePages(const void* address)
{
    return mappingOf(address).flags.find(" hg") != std::string::npos;
}

// Whether the block lies in one mapping, with the page before it that holds
// the allocator's header: glibc can grow only such a block with mremap().
inline bool inOneMapping(const void* block, std::size_t size)
{
    const Mapping m = mappingOf(block);
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    return m.found && m.begin <= (at & ~std::uintptr_t(4095)) && at + size <= m.end;
}
