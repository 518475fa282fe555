#include "host/app/AllocationFailures.h"

#include <atomic>
#include <cstddef>

namespace {
std::atomic<long long> g_failures{0};
}  // namespace

long long AllocationFailures() { return g_failures.load(std::memory_order_relaxed); }

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// glibc's allocator under its own names; free and the aligned forms stay glibc's, which take
// and give the same blocks.
extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t n);

__attribute__((visibility("default"))) void* malloc(size_t n) noexcept {
    void* p = __libc_malloc(n);
    if (!p) g_failures.fetch_add(1, std::memory_order_relaxed);
    return p;
}

__attribute__((visibility("default"))) void* calloc(size_t n, size_t size) noexcept {
    void* p = __libc_calloc(n, size);
    if (!p && n && size) g_failures.fetch_add(1, std::memory_order_relaxed);
    return p;
}

// realloc(p, 0) frees p and may answer null: no refusal.
__attribute__((visibility("default"))) void* realloc(void* old, size_t n) noexcept {
    void* p = __libc_realloc(old, n);
    if (!p && n) g_failures.fetch_add(1, std::memory_order_relaxed);
    return p;
}
}
#endif
