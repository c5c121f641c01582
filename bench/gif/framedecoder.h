#pragma once

// Both decoders of the benchmark, giving the same product: each frame's
// indices (rows top-down, interlacing undone) and its colour table, handed
// out one frame at a time from one reused buffer, so that neither side
// holds more than one frame's indices and the file's bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct DecodedFrame {
    int width = 0, height = 0;
    const uint8_t* indices = nullptr;
    const uint8_t* palette = nullptr; // RGB triples
    int colours = 0;
};
using FrameSink = std::function<void(const DecodedFrame&)>;

// Ours: the file record scanned in place and each frame's data decoded.
// Empty on success, else the failure.
std::string decodeOurs(const uint8_t* data, size_t size, const FrameSink& sink);
// giflib, read through its record calls and DGifGetLine.
std::string decodeGiflib(const uint8_t* data, size_t size, const FrameSink& sink);

// A hash of every frame's size, indices and palette.
class ProductHash {
public:
    void add(const DecodedFrame& frame);
    uint64_t value() const { return m_hash; }
    int frames() const { return m_frames; }

private:
    void mix(const uint8_t* p, size_t n);
    uint64_t m_hash = 1469598103934665603ull;
    int m_frames = 0;
};
