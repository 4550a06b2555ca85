#include "engine/core/BlockPool.h"

#include <array>
#include <cstdlib>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define IRONSTRIDE_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IRONSTRIDE_POOL_ASAN 1
#endif
#endif

#ifdef IRONSTRIDE_POOL_ASAN
#include <sanitizer/asan_interface.h>
// A free block is poisoned: a use after destroy still trips the address checker until the block
// is handed out again.
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::blockpool {
namespace {

constexpr std::size_t kClasses = kMaxBlock / kGranule;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::array<FreeBlock*, kClasses> free{};
    std::vector<void*> slabs;  ///< every slab taken from the heap (kept reachable, never freed)
    std::size_t inUse = 0;
};

Pool& pool() {
    // Never destroyed: objects freed during static destruction still find their free lists.
    static Pool* p = new Pool();
    return *p;
}

std::size_t classOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

void refill(Pool& p, std::size_t cls) {
    const std::size_t block = (cls + 1) * kGranule;
    const std::size_t count = kSlabBytes / block;
    auto* slab = static_cast<unsigned char*>(::operator new (block* count, std::align_val_t{kGranule}));
    p.slabs.push_back(slab);
    // Threaded back to front so blocks are handed out in address order.
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(slab + i * block);
        b->next = p.free[cls];
        p.free[cls] = b;
        POOL_POISON(b, block);
    }
}

}  // namespace

void* allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kMaxBlock) return ::operator new(size);
    Pool& p = pool();
    const std::size_t cls = classOf(size);
    if (!p.free[cls]) refill(p, cls);
    FreeBlock* b = p.free[cls];
    POOL_UNPOISON(b, (cls + 1) * kGranule);
    p.free[cls] = b->next;
    ++p.inUse;
    return b;
}

void release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kMaxBlock) {
        ::operator delete(block, size);
        return;
    }
    Pool& p = pool();
    const std::size_t cls = classOf(size);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = p.free[cls];
    p.free[cls] = b;
    --p.inUse;
    POOL_POISON(b, (cls + 1) * kGranule);
}

std::size_t blocksInUse() {
    return pool().inUse;
}

}  // namespace engine::blockpool
