#include "tests/platform/mappings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace {

bool hugePagesBuiltIn() { return std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled").good(); }

constexpr std::size_t MB = std::size_t(1) << 20;

struct ProbeRun {
    bool finished = false;
    int exitCode = -1;
    std::map<std::string, long> facts; // marked, whole, growfaults, tagged
    std::string output;
};

// The probe in a process of its own, with these variables set.
ProbeRun runProbe(const std::map<QString, QString>& variables)
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KESTRUNE_HUGE_PAGES"));
    env.remove(QStringLiteral("LD_PRELOAD"));
    for (const auto& [name, value] : variables)
        env.insert(name, value);
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(LARGEBLOCKS_PROBE), {});
    ProbeRun r;
    r.finished = probe.waitForFinished(120000) && probe.exitStatus() == QProcess::NormalExit;
    r.exitCode = probe.exitCode();
    r.output = (probe.readAllStandardOutput() + probe.readAllStandardError()).toStdString();
    for (const QString& pair : QString::fromStdString(r.output).simplified().split(u' ')) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq > 0)
            r.facts[pair.left(eq).toStdString()] = pair.mid(eq + 1).toLong();
    }
    return r;
}

} // namespace

// Blocks glibc maps afresh are marked before they are written, their whole
// mapping at once; what they hold, and what the caller finds in errno, is as
// glibc's allocation left it.
TEST(LargeBlocks, FreshLargeBlocksAreMarkedWholeAndKeepTheirContents)
{
    if (!hugePagesBuiltIn())
        GTEST_SKIP() << "no transparent huge pages in this kernel";
    errno = EDOM;
    auto* block = static_cast<unsigned char*>(std::malloc(64 * MB));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(errno, EDOM);
    EXPECT_TRUE(markedForHugePages(block + 32 * MB));
    EXPECT_TRUE(inOneMapping(block, 64 * MB));
    std::memset(block, 0x5a, 64 * MB);
    // Where the system gives huge pages to blocks that ask, this one got them.
    std::printf("AnonHugePages of a written 64 MiB block: %ld kB\n", mappingOf(block + 32 * MB).hugeKb);

    block = static_cast<unsigned char*>(std::realloc(block, 96 * MB));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(markedForHugePages(block + 80 * MB));
    EXPECT_TRUE(inOneMapping(block, 96 * MB));
    EXPECT_EQ(block[0], 0x5a);
    EXPECT_EQ(block[64 * MB - 1], 0x5a);
    std::free(block);

    auto* zeroed = static_cast<unsigned char*>(std::calloc(48, MB));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_TRUE(markedForHugePages(zeroed + 40 * MB));
    EXPECT_TRUE(inOneMapping(zeroed, 48 * MB));
    bool allZero = true;
    for (std::size_t i = 0; i < 48 * MB; i += 4093)
        allZero = allZero && zeroed[i] == 0;
    EXPECT_TRUE(allZero);
    std::free(zeroed);

    void* aligned = nullptr;
    ASSERT_EQ(posix_memalign(&aligned, 4096, 40 * MB), 0);
    EXPECT_TRUE(markedForHugePages(static_cast<char*>(aligned) + 20 * MB));
    std::free(aligned);
}

TEST(LargeBlocks, SmallBlocksAndFailedRequestsAreLeftToTheHeap)
{
    void* small = std::malloc(MB);
    ASSERT_NE(small, nullptr);
    EXPECT_FALSE(markedForHugePages(small));
    std::free(small);
    // A request no system can meet still fails the ordinary way.
    errno = 0;
    void* huge = std::malloc(SIZE_MAX / 2);
    EXPECT_EQ(huge, nullptr);
    EXPECT_EQ(errno, ENOMEM);
    volatile std::size_t count = SIZE_MAX / 4; // not folded into a warning
    EXPECT_EQ(std::calloc(count, 8), nullptr);
    void* aligned = nullptr;
    EXPECT_EQ(posix_memalign(&aligned, 3, 16), EINVAL);
    EXPECT_EQ(posix_memalign(&aligned, 64, SIZE_MAX / 2), ENOMEM);
}

// A marked block written whole grows by remapping: its pages move into the
// larger mapping, none is faulted in again, and the peak holds no copy.
TEST(LargeBlocks, AGrownLargeBlockIsRemappedNotCopied)
{
    if (!hugePagesBuiltIn())
        GTEST_SKIP() << "no transparent huge pages in this kernel";
    const ProbeRun r = runProbe({});
    ASSERT_TRUE(r.finished) << r.output;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.facts.at("marked"), 1) << r.output;
    EXPECT_EQ(r.facts.at("whole"), 1) << r.output;
    // A copy would fault in 64 MiB again: 32 huge pages at the very least.
    EXPECT_LT(r.facts.at("growfaults"), 16) << r.output;
}

TEST(LargeBlocks, TheEnvironmentSwitchLeavesBlocksUnmarked)
{
    const ProbeRun r = runProbe({{QStringLiteral("KESTRUNE_HUGE_PAGES"), QStringLiteral("0")}});
    ASSERT_TRUE(r.finished) << r.output;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.facts.at("marked"), 0) << r.output;
    EXPECT_EQ(r.facts.at("whole"), 1) << r.output;
}

// With another allocator preloaded, every block of the family is that
// allocator's, handed back to it: none of glibc's reaches its free(), which
// would abort the program at its first free.
TEST(LargeBlocks, APreloadedAllocatorServesTheWholeFamily)
{
    const ProbeRun r = runProbe({{QStringLiteral("LD_PRELOAD"), QStringLiteral(TAGGING_ALLOCATOR)}});
    ASSERT_TRUE(r.finished) << r.output;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_GT(r.facts.at("tagged"), 10) << r.output;
    if (hugePagesBuiltIn()) {
        EXPECT_EQ(r.facts.at("marked"), 1) << r.output;
    }
}

// A sanitizer's runtime preloaded into the program, as a developer hunting
// a fault may run it, starts and serves every block.
TEST(LargeBlocks, APreloadedSanitizerRuntimeStarts)
{
    const QString runtime = QStringLiteral(SANITIZER_RUNTIME);
    if (runtime.isEmpty() || !QFile::exists(runtime))
        GTEST_SKIP() << "no address sanitizer runtime here";
    const ProbeRun r = runProbe({{QStringLiteral("LD_PRELOAD"), runtime},
                                 {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}});
    ASSERT_TRUE(r.finished) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
}
