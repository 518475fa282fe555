#include "platform/afx/PictureMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Faults pages in as writes would, without writing (Linux 5.14); older headers lack the name.
#ifdef MADV_POPULATE_WRITE
constexpr int kPopulatePictureWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulatePictureWrite = 23;
#endif

constexpr size_t kHuge = size_t{2} << 20;  // a huge page

// Below this a picture is ordinary memory.
constexpr size_t kLarge = kHuge;

// Whole huge pages: the last one too.
size_t Mapped(size_t n) { return (n + kHuge - 1) / kHuge * kHuge; }

// Fresh zero pages of Mapped(n) bytes starting on a huge page, or null.
void* MapLarge(size_t n) {
    // Mapped a huge page larger, then cut to start on a huge page.
    const size_t size = Mapped(n);
    void* raw = mmap(nullptr, size + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t at = (reinterpret_cast<uintptr_t>(raw) + kHuge - 1) & ~(kHuge - 1);
    const size_t head = at - reinterpret_cast<uintptr_t>(raw);
    if (head) munmap(raw, head);
    if (kHuge - head) munmap(reinterpret_cast<void*>(at + size), kHuge - head);
    void* p = reinterpret_cast<void*>(at);
    (void)madvise(p, size, MADV_HUGEPAGE);  // only advice: without it the pages are small
    return p;
}

// Blocks made ready ahead, each of its request size n.
struct Prepared {
    void* p;
    size_t n;
};
std::mutex g_preparedMutex;
std::vector<Prepared> g_prepared;
std::atomic<size_t> g_nPrepared{0};  // spares the lock while there are none

void* TakePrepared(size_t n) {
    if (g_nPrepared.load(std::memory_order_acquire) == 0) return nullptr;
    std::lock_guard<std::mutex> lock(g_preparedMutex);
    for (auto it = g_prepared.begin(); it != g_prepared.end(); ++it)
        if (it->n == n) {
            void* p = it->p;
            g_prepared.erase(it);
            g_nPrepared.store(g_prepared.size(), std::memory_order_release);
            return p;
        }
    return nullptr;
}

}  // namespace

void* AllocPictureMemory(size_t n) {
    if (n < kLarge) return std::calloc(n ? n : 1, 1);
    if (void* p = TakePrepared(n)) return p;
    return MapLarge(n);
}

void FreePictureMemory(void* p, size_t n) {
    if (!p) return;
    if (n < kLarge)
        std::free(p);
    else
        munmap(p, Mapped(n));
}

size_t PreparePictureMemory(size_t n, size_t count) {
    if (n < kLarge) return 0;
    size_t made = 0;
    for (; made < count; ++made) {
        void* p = MapLarge(n);
        if (!p) break;
        // The pages faulted in without being written; where the system knows no such advice, a
        // zero written into each page, which leaves the block as fresh pages are. Without the
        // memory for them the block is given back: the request will meet the shortage itself.
        const size_t size = Mapped(n);
        if (madvise(p, size, kPopulatePictureWrite) != 0) {
            if (errno != EINVAL) {
                munmap(p, size);
                break;
            }
            const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
            auto* bytes = static_cast<volatile unsigned char*>(p);
            for (size_t at = 0; at < size; at += page) bytes[at] = 0;
        }
        std::lock_guard<std::mutex> lock(g_preparedMutex);
        try {
            g_prepared.push_back({p, n});
        } catch (const std::bad_alloc&) {
            munmap(p, size);
            break;
        }
        g_nPrepared.store(g_prepared.size(), std::memory_order_release);
    }
    return made;
}

size_t ReleasePreparedPictureMemory() {
    std::vector<Prepared> blocks;
    {
        std::lock_guard<std::mutex> lock(g_preparedMutex);
        blocks.swap(g_prepared);
        g_nPrepared.store(0, std::memory_order_release);
    }
    for (const Prepared& b : blocks) munmap(b.p, Mapped(b.n));
    return blocks.size();
}
