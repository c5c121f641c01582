#include "bench/gif/framedecoder.h"

void ProductHash::mix(const uint8_t* p, size_t n)
{
    uint64_t h = m_hash;
    for (size_t i = 0; i < n; ++i)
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
