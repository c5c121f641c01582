#include "bench/gif/framedecoder.h"

#include <cstring>

// Eight bytes at a time: a byte-wise hash took a sixth of a whole-process
// decode, the same on both sides, and so hid their difference.
void ProductHash::mix(const uint8_t* p, size_t n)
{
    uint64_t h = m_hash;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    for (; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    m_hash = h;
}

void ProductHash::add(const DecodedFrame& frame)
{
    const uint32_t head[3] = {uint32_t(frame.width), uint32_t(frame.height), uint32_t(frame.colours)};
    mix(reinterpret_cast<const uint8_t*>(head), sizeof head);
    mix(frame.indices, size_t(frame.width) * frame.height);
    mix(frame.palette, size_t(frame.colours) * 3);
    ++m_frames;
}
