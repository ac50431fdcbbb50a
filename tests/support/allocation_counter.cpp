/*
 * Defines malloc and its relatives in the program itself, so calls to them land here, add one to a
 * shared counter and go on to glibc's allocator. The memory is still glibc's own, which is why
 * free needs no replacement.
 */
#include "allocation_counter.hpp"

#include <atomic>
#include <cerrno>
#include <cstddef>

// glibc's own allocator, under the names it exports for allocators that wrap it.
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
}

namespace {
// Constant-initialized, so allocations made before other static constructors run are counted too.
std::atomic<std::uint64_t> g_allocations{0};

void count() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

extern "C" {
void* malloc(std::size_t size) noexcept {
    count();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
    count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    // Counts one per call, even when the block is resized in place.
    count();
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    count();
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    count();
    void* p = __libc_memalign(alignment, size);
    // The error is the return value, and *out stays untouched on failure.
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
}

namespace furrow::test {

std::uint64_t allocationCount() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace furrow::test
