// The block pool behind nodes, components and their lists: blocks are reused within a size
// class, handles stay generation-checked when a block is reused, and big or over-aligned
// objects keep working.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine::testing {
namespace {

TEST(BlockPoolTest, FreedBlockIsReusedOnlyWithinItsSizeClass) {
    struct Case {
        std::size_t size, other;
    };
    // The sizes of a pair are close together but must belong to different classes; 1024 and 1000,
    // for example, are 24 bytes apart.
    for (const Case c : {Case{24, 40}, Case{100, 120}, Case{1024, 1000}}) {
        SCOPED_TRACE(c.size);
        void* a = blockpool::allocate(c.size);
        blockpool::release(a, c.size);
        // Asked for while a is free, so a class shared by both sizes would hand out a here. The
        // block is held until the end, so it cannot disturb the next request.
        void* other = blockpool::allocate(c.other);
        EXPECT_NE(other, a) << "another size class took the block";
        void* b = blockpool::allocate(c.size);
        EXPECT_EQ(b, a);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % blockpool::kGranule, 0u);
        blockpool::release(b, c.size);
        blockpool::release(other, c.other);
    }
}

TEST(BlockPoolTest, LargeRequestsGoToTheHeapAndAreNotCounted) {
    const std::size_t before = blockpool::blocksInUse();
    // One byte above the largest pooled size is enough to leave the pool, so the count must not
    // move. The release passes the same size as the allocation.
    void* big = blockpool::allocate(blockpool::kMaxBlock + 1);
    EXPECT_EQ(blockpool::blocksInUse(), before);
    blockpool::release(big, blockpool::kMaxBlock + 1);
    void* small = blockpool::allocate(8);
    EXPECT_EQ(blockpool::blocksInUse(), before + 1);
    blockpool::release(small, 8);
    EXPECT_EQ(blockpool::blocksInUse(), before);
}

TEST(BlockPoolTest, ContainerKeepsItsElementsAcrossGrowth) {
    std::vector<int, PoolAllocator<int>> v;
    for (int i = 0; i < 1000; ++i)  // grows from pooled blocks into heap ones
        v.push_back(i * 7);
    // Each index holds a different value, so an element lost or shifted while the vector moves to
    // a larger block would be noticed.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(v[i], i * 7);
}

struct Probe : Component {
    int value = 0;
};

// Sixteen 4-byte floats already fill 64 bytes, and alignas raises the alignment of the whole
// component to 64.
struct alignas(64) Wide : Component {
    float lanes[16] = {};
};

TEST(BlockPoolTest, NodesAndComponentsGiveTheirBlocksBackWhenDestroyed) {
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("Pool"));
    scene.createRoot("Warm-up")->destroy();  // the scene's root list keeps its room afterwards
    rt.flushDestroys();
    // Read after flushDestroys(), as is the final count, so that destroyed nodes have given their
    // blocks back.
    const std::size_t before = blockpool::blocksInUse();
    Node* root = scene.createRoot("Root");
    for (int i = 0; i < 10; ++i)
        root->createChild("C")->addComponent<Probe>();
    // One root and ten children make 11 nodes, plus 10 Probes. The check is "at least" because the
    // nodes' lists may hold blocks as well.
    EXPECT_GE(blockpool::blocksInUse(), before + 21);  // 11 nodes, 10 components
    root->destroy();
    rt.flushDestroys();
    EXPECT_EQ(blockpool::blocksInUse(), before);
}

TEST(BlockPoolTest, HandleToDestroyedObjectStaysEmptyWhenItsBlockIsReused) {
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("Pool"));
    Node* first = scene.createRoot("First");
    Probe* probe = first->addComponent<Probe>();
    const Ref<Node> oldNode(first);
    const Ref<Probe> oldProbe(probe);
    // Kept as a bare address to compare with later; first must not be dereferenced after the
    // flush.
    const void* oldAddress = first;
    first->destroy();
    rt.flushDestroys();

    Node* second = scene.createRoot("Second");
    Probe* again = second->addComponent<Probe>();
    again->value = 5;
    EXPECT_EQ(static_cast<const void*>(second), oldAddress) << "the freed block is taken again";
    // The old and new nodes share one address, so the address cannot decide whether a handle is
    // still good. The old handles must read as empty while fresh ones to the same block work.
    EXPECT_FALSE(oldNode);
    EXPECT_FALSE(oldProbe);
    EXPECT_EQ(Ref<Probe>(again)->value, 5);
    EXPECT_EQ(Ref<Node>(second)->name(), "Second");
}

TEST(BlockPoolTest, OverAlignedComponentKeepsItsAlignment) {
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("Pool"));
    Node* n = scene.createRoot("N");
    // Several components are checked, because a single one could land on a multiple of 64 by
    // chance.
    for (int i = 0; i < 4; ++i) {
        Wide* w = n->addComponent<Wide>();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w) % 64, 0u);
    }
    n->destroy();
    rt.flushDestroys();
}

}  // namespace
}  // namespace engine::testing
