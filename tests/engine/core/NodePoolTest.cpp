/*
 * Tests a pool that hands out node copies made by a builder callback and reuses them. The fixture
 * builds each copy under one holder node and counts the builds, so a test can tell a reused copy
 * from a new one. No call gives a copy back: switching its own active flag off does that, and
 * destroying it takes it out of the pool.
 */
#include <gtest/gtest.h>

#include "engine/core/NodePool.h"
#include "engine/core/Runtime.h"
#include "engine/testing/AllocationCounter.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Counts the hooks a pooled copy lives through.
struct Shot : Component {
    int resets = 0, creates = 0, enables = 0, disables = 0, starts = 0;
    void reset() override { ++resets; }
    void onCreate() override { ++creates; }
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
    void onStart() override { ++starts; }
};

class NodePoolTest : public ::testing::Test {
protected:
    NodePoolTest()
        : scene_(rt_.activate(std::make_unique<Scene>("Pool"))), holder_(scene_.createRoot("Pool")) {}

    // The order of these members matters: scene_ is made from rt_ and holder_ from scene_, while
    // the builder in pool_ uses holder_ and built_. As the last member, pool_ is also destroyed
    // first, while the runtime still exists.
    Runtime rt_;
    Scene& scene_;
    Node* holder_;
    int built_ = 0;
    NodePool pool_{[this]() -> Node* {
        ++built_;
        Node* copy = holder_->createChild("Shot");
        copy->addComponent<Shot>();
        return copy;
    }};
};

TEST_F(NodePoolTest, TakesTheCopyFreedLastAndGrowsOnlyWhenNoneIsFree) {
    Node* a = pool_.take();
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->activeSelf());  // the caller switches it on
    a->setActive(true);
    Node* b = pool_.take();
    b->setActive(true);
    EXPECT_NE(a, b);
    EXPECT_EQ(built_, 2);  // none free: it grew
    EXPECT_EQ(pool_.freeCount(), 0u);

    a->setActive(false);  // back to the pool
    b->setActive(false);
    EXPECT_EQ(pool_.freeCount(), 2u);
    EXPECT_EQ(pool_.take(), b);  // freed last, taken first
    EXPECT_EQ(pool_.take(), a);
    EXPECT_EQ(built_, 2);

    // Neither copy has been switched on since it was taken, so being off does not by itself make a
    // copy free.
    holder_->setActive(false);  // off through a parent only: still in use
    holder_->setActive(true);
    EXPECT_EQ(pool_.freeCount(), 0u);
}

TEST_F(NodePoolTest, ReuseRunsOnlyTheEnableAndDisableHooksAgain) {
    Node* copy = pool_.take();
    copy->setActive(true);
    rt_.frame(kFrame);
    copy->setActive(false);
    ASSERT_EQ(pool_.take(), copy);
    copy->setActive(true);
    rt_.frame(kFrame);
    const Shot& shot = *copy->getComponent<Shot>();
    EXPECT_EQ(shot.resets, 1);
    EXPECT_EQ(shot.creates, 1);
    EXPECT_EQ(shot.starts, 1);
    EXPECT_EQ(shot.enables, 3);   // made (on), taken, taken again
    EXPECT_EQ(shot.disables, 2);  // switched off when made, given back
}

TEST_F(NodePoolTest, AWarmTakeAndGiveBackAllocateNothing) {
    ASSERT_TRUE(testing::countsAllocations());
    // The first take builds the copy and the frame runs its start, so these one-time costs fall
    // before the count is read. The loop then reuses that same copy.
    Node* copy = pool_.take();
    copy->setActive(true);
    rt_.frame(kFrame);
    copy->setActive(false);
    const std::uint64_t before = testing::allocationCount();
    for (int i = 0; i < 100; ++i) {
        Node* again = pool_.take();
        again->setActive(true);
        again->setActive(false);
    }
    EXPECT_EQ(testing::allocationCount(), before);
    EXPECT_EQ(built_, 1);
}

TEST_F(NodePoolTest, DestroyedCopiesLeaveThePoolFreeOrInUse) {
    Node* inUse = pool_.take();
    inUse->setActive(true);
    Node* spare = pool_.take();
    // A copy just taken is already off, so it must go on first for switching it off to give it
    // back.
    spare->setActive(true);
    spare->setActive(false);
    ASSERT_EQ(pool_.size(), 2u);
    ASSERT_EQ(pool_.freeCount(), 1u);

    inUse->destroy();
    spare->destroy();
    rt_.flushDestroys();
    EXPECT_EQ(pool_.size(), 0u);
    EXPECT_EQ(pool_.freeCount(), 0u);
    Node* fresh = pool_.take();  // nothing dangling is handed out: a new copy
    ASSERT_NE(fresh, nullptr);
    // The three builds are inUse, spare and fresh.
    EXPECT_EQ(built_, 3);
}

TEST(NodePool, AFailedBuildGivesNothing) {
    NodePool pool([]() -> Node* { return nullptr; });
    EXPECT_EQ(pool.take(), nullptr);
    EXPECT_EQ(pool.size(), 0u);
}

}  // namespace
}  // namespace engine
