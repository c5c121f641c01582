// Linked into kestrune alone (an object of its own, not part of
// platform_core: it stands in for malloc in the whole process).
//
// Memory fresh from the system costs a page fault per 4 KiB page; in a
// virtual machine one fault can take 10-25 µs, and opening a page of tens
// of megabytes takes hundreds of megabytes of fresh memory (the text read,
// decoded and handed to the editor, the editor's text and styles). glibc
// maps each block from 32 MiB on afresh. Such a block's mapping is marked
// for transparent huge pages before anything is written to it, so it is
// faulted in 2 MiB at a time where the system gives huge pages to the
// programs that ask ("madvise").
//
// The allocation is the next allocator's (glibc's, or one preloaded before
// it): every function of the family goes to that one, so no block of one
// allocator is ever handed to another's free(). The whole mapping is marked,
// so it stays one mapping and glibc still grows it with mremap() in place of
// a copy. KESTRUNE_HUGE_PAGES=0 in the environment leaves every block
// unmarked.
#include <cerrno>
#include <cstddef>
#include <cstdint>

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define LARGE_BLOCKS_LEFT_ALONE
#endif
#endif
#else
#define LARGE_BLOCKS_LEFT_ALONE
#endif

#ifndef LARGE_BLOCKS_LEFT_ALONE
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// glibc's largest threshold for mapping a block of its own; smaller blocks
// may come from memory the heap already touched.
constexpr std::size_t LargeBlock = std::size_t(32) << 20;
constexpr std::uintptr_t PageSize = 4096;

struct Allocator {
    void* (*malloc)(std::size_t) = nullptr;
    void (*free)(void*) = nullptr;
    void* (*calloc)(std::size_t, std::size_t) = nullptr;
    void* (*realloc)(void*, std::size_t) = nullptr;
    int (*posix_memalign)(void**, std::size_t, std::size_t) = nullptr;
    std::size_t (*malloc_usable_size)(void*) = nullptr;
};

Allocator next;
std::atomic<bool> resolved {false};
bool resolving = false;

// What dlsym() asks for while the next allocator is looked up: a few small
// blocks from here, never freed.
alignas(16) unsigned char early[16384];
std::size_t earlyUsed = 0;
constexpr std::size_t EarlyHeader = 16;

bool isEarly(const void* p)
{
    const auto* b = static_cast<const unsigned char*>(p);
    return b >= early && b < early + sizeof early;
}

void* earlyBlock(std::size_t size)
{
    const std::size_t need = EarlyHeader + ((size + 15) & ~std::size_t(15));
    if (size > sizeof early || earlyUsed + need > sizeof early) {
        errno = ENOMEM;
        return nullptr;
    }
    unsigned char* header = early + earlyUsed;
    earlyUsed += need;
    std::memcpy(header, &size, sizeof size);
    return header + EarlyHeader;
}

std::size_t earlySize(const void* p)
{
    std::size_t size = 0;
    std::memcpy(&size, static_cast<const unsigned char*>(p) - EarlyHeader, sizeof size);
    return size;
}

template <typename F>
void lookUp(F& slot, const char* name)
{
    slot = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The process is still one thread when the first block is asked for.
bool resolve()
{
    if (resolved.load(std::memory_order_acquire))
        return true;
    if (resolving)
        return false;
    resolving = true;
    Allocator found;
    lookUp(found.malloc, "malloc");
    lookUp(found.free, "free");
    lookUp(found.calloc, "calloc");
    lookUp(found.realloc, "realloc");
    lookUp(found.posix_memalign, "posix_memalign");
    lookUp(found.malloc_usable_size, "malloc_usable_size");
    resolving = false;
    if (!found.malloc || !found.free || !found.calloc || !found.realloc || !found.posix_memalign)
        abort();
    next = found;
    resolved.store(true, std::memory_order_release);
    return true;
}

bool marking()
{
    // Asked at the first large block, long after the environment is there.
    static std::atomic<int> on {-1};
    int now = on.load(std::memory_order_relaxed);
    if (now < 0) {
        const char* value = std::getenv("KESTRUNE_HUGE_PAGES");
        now = value && std::strcmp(value, "0") == 0 ? 0 : 1;
        on.store(now, std::memory_order_relaxed);
    }
    return now == 1;
}

void markForHugePages(void* block, std::size_t size)
{
    if (!block || size < LargeBlock || !marking())
        return;
    // The whole mapping, from the page that holds the allocator's header to
    // the end of what the block may use: a mark on part of it would split
    // it, and a split mapping cannot grow by mremap().
    const std::size_t usable = next.malloc_usable_size ? next.malloc_usable_size(block) : size;
    const auto begin = reinterpret_cast<std::uintptr_t>(block) & ~(PageSize - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + (usable > size ? usable : size) + PageSize - 1)
        & ~(PageSize - 1);
    // Only a hint: a kernel without huge pages refuses it, and the caller's
    // errno stays as the allocation left it.
    const int saved = errno;
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    errno = saved;
}

void* aligned(std::size_t alignment, std::size_t size)
{
    if (!resolve())
        return earlyBlock(size);
    void* block = nullptr;
    const int failed = next.posix_memalign(&block, alignment, size);
    if (failed) {
        errno = failed;
        return nullptr;
    }
    markForHugePages(block, size);
    return block;
}

} // namespace

extern "C" {

void* malloc(std::size_t size)
{
    if (!resolve())
        return earlyBlock(size);
    void* block = next.malloc(size);
    markForHugePages(block, size);
    return block;
}

void free(void* block)
{
    if (!block || isEarly(block))
        return;
    resolve();
    next.free(block);
}

void* calloc(std::size_t count, std::size_t size)
{
    if (size && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    if (!resolve())
        return earlyBlock(count * size); // zero already
    void* block = next.calloc(count, size);
    // glibc leaves a freshly mapped block unwritten (it is zero already).
    markForHugePages(block, count * size);
    return block;
}

void* realloc(void* block, std::size_t size)
{
    if (block && isEarly(block)) {
        void* moved = malloc(size);
        if (moved)
            std::memcpy(moved, block, size < earlySize(block) ? size : earlySize(block));
        return moved;
    }
    if (!resolve())
        return block ? nullptr : earlyBlock(size);
    void* grown = next.realloc(block, size);
    // A mapped block grows by remapping, its mark with it; a block that
    // moved into a mapping of its own is marked here.
    markForHugePages(grown, size);
    return grown;
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)))
        return EINVAL;
    const int saved = errno;
    void* block = aligned(alignment, size);
    const int failed = block ? 0 : errno;
    errno = saved;
    if (failed)
        return failed;
    *out = block;
    return 0;
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    if (alignment == 0 || (alignment & (alignment - 1))) {
        errno = EINVAL;
        return nullptr;
    }
    return aligned(alignment < sizeof(void*) ? sizeof(void*) : alignment, size);
}

// As glibc's: an alignment that is no power of two is taken as the next one.
void* memalign(std::size_t alignment, std::size_t size)
{
    std::size_t a = sizeof(void*);
    while (a < alignment && a < (SIZE_MAX >> 1) + 1)
        a <<= 1;
    if (a < alignment) {
        errno = EINVAL;
        return nullptr;
    }
    return aligned(a, size);
}

void* valloc(std::size_t size) { return aligned(PageSize, size); }

void* pvalloc(std::size_t size) { return aligned(PageSize, (size + PageSize - 1) & ~(PageSize - 1)); }

std::size_t malloc_usable_size(void* block)
{
    if (!block)
        return 0;
    if (isEarly(block))
        return earlySize(block);
    resolve();
    return next.malloc_usable_size ? next.malloc_usable_size(block) : 0;
}

} // extern "C"
#endif
