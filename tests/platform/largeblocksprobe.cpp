// Run by the largeblocks tests in a process of its own, under the
// environment or the preloaded allocator a test gives it: allocates with
// every function of the family, frees each block, and tells how a large
// block was mapped and grown.
#include "tests/platform/mappings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <malloc.h>
#include <sys/resource.h>

namespace {

constexpr std::size_t MB = std::size_t(1) << 20;

long minorFaults()
{
    rusage r {};
    getrusage(RUSAGE_THREAD, &r);
    return r.ru_minflt;
}

} // namespace

int main()
{
    // Every function of the family, each block given back through free().
    void* blocks[9] = {};
    blocks[0] = std::malloc(100);
    blocks[1] = std::calloc(10, 10);
    blocks[2] = std::realloc(std::malloc(10), 5000);
    (void)!posix_memalign(&blocks[3], 64, 100);
    blocks[4] = aligned_alloc(256, 512);
    blocks[5] = memalign(4096, 100);
    blocks[6] = valloc(100);
    blocks[7] = strdup("zażółć, a copy made inside the C library");
    blocks[8] = new char[100];
    for (void* b : blocks) {
        if (!b)
            return 2;
        if (malloc_usable_size(b) < 32)
            return 3;
        std::memset(b, 1, 32);
    }
    delete[] static_cast<char*>(blocks[8]);
    blocks[8] = nullptr;
    for (void* b : blocks)
        std::free(b);

    // A large block, written whole, then grown.
    auto* large = static_cast<unsigned char*>(std::malloc(64 * MB));
    if (!large)
        return 4;
    const bool marked = markedForHugePages(large + 32 * MB);
    const bool whole = inOneMapping(large, 64 * MB);
    std::memset(large, 0x5a, 64 * MB);
    const long before = minorFaults();
    large = static_cast<unsigned char*>(std::realloc(large, 96 * MB));
    const long growFaults = minorFaults() - before;
    if (!large || large[0] != 0x5a || large[64 * MB - 1] != 0x5a)
        return 5;
    std::free(large);

    long tagged = -1;
    if (auto count = reinterpret_cast<std::size_t (*)()>(dlsym(RTLD_DEFAULT, "tagging_allocator_blocks")))
        tagged = long(count());
    std::printf("marked=%d whole=%d growfaults=%ld tagged=%ld\n", marked, whole, growFaults, tagged);
    return 0;
}
