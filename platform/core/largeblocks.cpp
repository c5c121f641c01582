// Linked into every program of the suite (an object of its own, not part of
// platform_core: it takes over malloc for the whole process).
//
// Memory fresh from the system costs a page fault per 4 KiB page; in a
// virtual machine one fault can take 10-25 µs, so on a large page the faults
// were a third to a half of a command's time (a 100 MB page given line
// breaks: 200,000 faults). glibc maps each block from 32 MiB on afresh. Such
// a block is marked for transparent huge pages before anything is written
// to it, so it is faulted in 2 MiB at a time where the system gives huge
// pages to the programs that ask ("madvise"). The allocation itself is
// glibc's: these functions only add the mark; free(), memalign() and the
// rest remain glibc's own.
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
#include <sys/mman.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {

// glibc's largest threshold for mapping a block of its own; smaller blocks
// may come from memory the heap already touched.
constexpr std::size_t LargeBlock = std::size_t(32) << 20;
constexpr std::uintptr_t PageSize = 4096;

void markForHugePages(void* block, std::size_t size)
{
    if (!block || size < LargeBlock)
        return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + PageSize - 1) & ~(PageSize - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(PageSize - 1);
    // Only a hint: a kernel without huge pages refuses it, and the caller's
    // errno stays as the allocation left it.
    const int saved = errno;
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    errno = saved;
}

} // namespace

extern "C" {

void* malloc(std::size_t size)
{
    void* block = __libc_malloc(size);
    markForHugePages(block, size);
    return block;
}

void* calloc(std::size_t count, std::size_t size)
{
    void* block = __libc_calloc(count, size);
    // glibc leaves a freshly mapped block unwritten (it is zero already).
    if (block && size && count <= SIZE_MAX / size)
        markForHugePages(block, count * size);
    return block;
}

void* realloc(void* block, std::size_t size)
{
    void* grown = __libc_realloc(block, size);
    // A mapped block grows by remapping: the part added is still unwritten.
    markForHugePages(grown, size);
    return grown;
}

} // extern "C"
#endif
