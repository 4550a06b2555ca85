#pragma once
// Fixed-size blocks for the small objects of a scene: nodes, components and their child and
// component lists. Blocks come in size classes of 16 bytes up to kMaxBlock; a freed block goes
// back on its class's free list and the next object of that size takes it, so steady-state
// copies and destroys touch no general-purpose heap. Larger requests go to the heap.
//
// Like the handle table of Object, the pool is for the thread that owns the scene objects: it
// takes no lock. Memory it has taken from the heap stays with it for the life of the process.

#include <cstddef>
#include <new>

namespace engine {

namespace blockpool {
inline constexpr std::size_t kGranule = 16;
inline constexpr std::size_t kMaxBlock = 1024;

void* allocate(std::size_t size);
void release(void* block, std::size_t size) noexcept;
/// Blocks handed out and not yet released (all classes).
std::size_t blocksInUse();
}  // namespace blockpool

/// A standard allocator drawing from the block pool, for the containers of scene objects.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(blockpool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { blockpool::release(p, n * sizeof(T)); }
    template <class U>
    friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept {
        return true;
    }
};

/// Derive from this (or declare the same operators) to place objects of a class hierarchy in the
/// pool; the sized delete receives the dynamic type's size through the virtual destructor.
/// Over-aligned types go to the heap, which honours their alignment; placement new still works.
struct PoolAllocated {
    static void* operator new(std::size_t size) { return blockpool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { blockpool::release(p, size); }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(p, size, align);
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
};

}  // namespace engine
