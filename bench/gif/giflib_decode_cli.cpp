// giflib as a command, the peer of "gifweave-bench decode": the file read
// whole, every frame decoded one at a time into one buffer.
//
//     giflib-decode IN.gif   prints "frames N product HASH peak-kb K"

#include "bench/gif/framedecoder.h"
#include "bench/gif/peakmemory.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: giflib-decode IN.gif\n");
        return 2;
    }
    std::FILE* f = std::fopen(argv[1], "rb");
    if (!f) {
        std::fprintf(stderr, "giflib-decode: cannot open %s\n", argv[1]);
        return 1;
    }
    // Read whole in one piece, as ours reads it.
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::vector<uint8_t> bytes(size_t(size > 0 ? size : 0));
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "giflib-decode: cannot read %s\n", argv[1]);
        std::fclose(f);
        return 1;
    }
    std::fclose(f);
    ProductHash hash;
    const std::string failure = decodeGiflib(bytes.data(), bytes.size(), [&](const DecodedFrame& frame) { hash.add(frame); });
    if (!failure.empty()) {
        std::fprintf(stderr, "giflib-decode: %s\n", failure.c_str());
        return 1;
    }
    std::printf("frames %d product %016" PRIx64 " peak-kb %ld\n", hash.frames(), hash.value(), peakMemoryKb());
    return 0;
}
