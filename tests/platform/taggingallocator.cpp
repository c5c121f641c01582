// An allocator preloaded into a helper of the largeblocks tests: every block
// it hands out carries a tag, and its free() aborts on a block without one,
// as a real allocator does on a block that some other allocator made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <errno.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(std::size_t);
void __libc_free(void*);
}

namespace {

// Marks a header as one this allocator wrote. free clears it when the block is given back.
constexpr std::uint64_t Tag = 0x7461676765642121ull;

// Lies directly before each block handed out. start keeps the pointer from __libc_malloc, which
// alignment padding may put earlier. size is the requested size, returned by malloc_usable_size
// and copied by realloc.
struct Header {
    std::uint64_t tag;
    void* start; // what __libc_malloc gave
    std::size_t size;
    std::size_t pad;
};
static_assert(sizeof(Header) == 32);

std::size_t g_blocks = 0;

Header* headerOf(void* p) { return static_cast<Header*>(p) - 1; }

void* tagged(std::size_t alignment, std::size_t size)
{
    // Raising small alignments to that of max_align_t keeps plain malloc results fit for any type.
    if (alignment < alignof(std::max_align_t))
        alignment = alignof(std::max_align_t);
    // Refusing sizes over half the address range keeps the sum below from wrapping for the
    // alignments used here.
    if (size > SIZE_MAX / 2) {
        errno = ENOMEM;
        return nullptr;
    }
    auto* start = static_cast<unsigned char*>(__libc_malloc(size + sizeof(Header) + alignment));
    if (!start) {
        errno = ENOMEM;
        return nullptr;
    }
    auto at = reinterpret_cast<std::uintptr_t>(start) + sizeof(Header);
    // Rounds up to a multiple of alignment, which the mask needs to be a power of two. For
    // example, start 0x1008 with alignment 64 gives 0x1028, rounded to 0x1040, which leaves 56
    // bytes for the 32-byte header.
    at = (at + alignment - 1) & ~(std::uintptr_t(alignment) - 1);
    auto* block = reinterpret_cast<void*>(at);
    *headerOf(block) = Header {Tag, start, size, 0};
    ++g_blocks;
    return block;
}

Header* checked(void* p)
{
    Header* h = headerOf(p);
    if (h->tag != Tag) {
        static const char message[] = "tagging allocator: a block it did not make was handed to it\n";
        (void)!write(2, message, sizeof message - 1);
        abort();
    }
    return h;
}

} // namespace

extern "C" {

// Counts blocks handed out since start; free never lowers it.
std::size_t tagging_allocator_blocks() { return g_blocks; }

void* malloc(std::size_t size) { return tagged(0, size); }

void free(void* p)
{
    if (!p)
        return;
    Header* h = checked(p);
    h->tag = 0;
    __libc_free(h->start);
}

void* calloc(std::size_t n, std::size_t size)
{
    // Refuses a product n * size that would not fit in size_t.
    if (size && n > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    void* p = tagged(0, n * size);
    if (p)
        std::memset(p, 0, n * size);
    return p;
}

void* realloc(void* p, std::size_t size)
{
    if (!p)
        return tagged(0, size);
    Header* h = checked(p);
    // Always moves to a fresh block and copies the smaller of the old and new sizes, then frees
    // the old block through this allocator's own free.
    void* q = tagged(0, size);
    if (!q)
        return nullptr;
    std::memcpy(q, p, h->size < size ? h->size : size);
    free(p);
    return q;
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    void* p = tagged(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return tagged(alignment, size); }
void* memalign(std::size_t alignment, std::size_t size) { return tagged(alignment, size); }
void* valloc(std::size_t size) { return tagged(4096, size); }
// Rounds the size up to whole 4096-byte pages, for example 5000 to 8192.
void* pvalloc(std::size_t size) { return tagged(4096, (size + 4095) & ~std::size_t(4095)); }
std::size_t malloc_usable_size(void* p) { return p ? checked(p)->size : 0; }

} // extern "C"
