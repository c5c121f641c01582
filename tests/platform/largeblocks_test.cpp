#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Mapping {
    bool found = false;
    std::string flags; // the VmFlags line's two-letter codes
    long hugeKb = 0; // AnonHugePages
};

// The entry of /proc/self/smaps that holds the address.
Mapping mappingOf(const void* address)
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
            m.found = inside;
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

bool marked(const void* address) { return mappingOf(address).flags.find(" hg") != std::string::npos; }

bool hugePagesBuiltIn() { return std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled").good(); }

constexpr std::size_t MB = std::size_t(1) << 20;

} // namespace

// Blocks glibc maps afresh are marked before they are written; what they
// hold, and what the caller finds in errno, is as glibc's allocation left it.
TEST(LargeBlocks, FreshLargeBlocksAreMarkedForHugePagesAndKeepTheirContents)
{
    if (!hugePagesBuiltIn())
        GTEST_SKIP() << "no transparent huge pages in this kernel";
    errno = EDOM;
    auto* block = static_cast<unsigned char*>(std::malloc(64 * MB));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(errno, EDOM);
    EXPECT_TRUE(marked(block + 32 * MB));
    std::memset(block, 0x5a, 64 * MB);
    // Where the system gives huge pages to blocks that ask, this one got them.
    std::printf("AnonHugePages of a written 64 MiB block: %ld kB\n", mappingOf(block + 32 * MB).hugeKb);

    block = static_cast<unsigned char*>(std::realloc(block, 96 * MB));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(marked(block + 80 * MB));
    EXPECT_EQ(block[0], 0x5a);
    EXPECT_EQ(block[64 * MB - 1], 0x5a);
    std::free(block);

    auto* zeroed = static_cast<unsigned char*>(std::calloc(48, MB));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_TRUE(marked(zeroed + 40 * MB));
    bool allZero = true;
    for (std::size_t i = 0; i < 48 * MB; i += 4093)
        allZero = allZero && zeroed[i] == 0;
    EXPECT_TRUE(allZero);
    std::free(zeroed);
}

TEST(LargeBlocks, SmallBlocksAndFailedRequestsAreLeftToTheHeap)
{
    void* small = std::malloc(MB);
    ASSERT_NE(small, nullptr);
    EXPECT_FALSE(marked(small));
    std::free(small);
    // A request no system can meet still fails the ordinary way.
    errno = 0;
    void* huge = std::malloc(SIZE_MAX / 2);
    EXPECT_EQ(huge, nullptr);
    EXPECT_EQ(errno, ENOMEM);
    volatile std::size_t count = SIZE_MAX / 4; // not folded into a warning
    EXPECT_EQ(std::calloc(count, 8), nullptr);
}
