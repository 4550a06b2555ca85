// A steady step allocates nothing: neither through operator new nor through Bullet's own allocator
// (its pools, arrays and objects). This binary counts both, so it runs on its own.

#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <new>

#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/AllocationCounter.h"

namespace {

void* countedAlloc(std::size_t size) {
    engine::testing::countAllocation();
    return std::malloc(size ? size : 1);
}

void* countedAlignedAlloc(std::size_t size, int alignment) {
    engine::testing::countAllocation();
    const auto a = static_cast<std::size_t>(alignment);
    return std::aligned_alloc(a, (size + a - 1) & ~(a - 1));
}

void release(void* p) {
    std::free(p);
}

// Installed before main, so nothing Bullet allocated without them is freed through them.
const bool gHooks = [] {
    btAlignedAllocSetCustom(&countedAlloc, &release);
    btAlignedAllocSetCustomAligned(&countedAlignedAlloc, &release);
    return true;
}();

}  // namespace

namespace engine::physics {
namespace {

constexpr float kDt = 1.0f / 50.0f;

// A ground, a few static boxes, a trigger zone and `rows` x 8 capsules and spheres dropped onto them.
// Nothing sleeps, so every step simulates every body and every contact.
struct Crowd {
    PhysicsWorld world;

    explicit Crowd(bool events) : world(settings()) {
        ColliderDesc ground;
        ground.shape = ColliderShape::box({60, 1, 60});
        ground.localPose.position = {0, -0.5f, 0};
        ground.contactEvents = events;
        world.createCollider(ground);
        for (int i = 0; i < 6; ++i) {
            ColliderDesc box;
            box.shape = ColliderShape::box({1.5f, 1.0f, 1.5f});
            box.localPose.position = {static_cast<float>(i) * 3.0f - 8.0f, 0.5f, 0.0f};
            box.contactEvents = events;
            world.createCollider(box);
        }
        ColliderDesc zone;
        zone.shape = ColliderShape::box({30, 4, 4});
        zone.isTrigger = true;
        zone.localPose.position = {0, 1, 0};
        zone.contactEvents = events;
        world.createCollider(zone);
        for (int i = 0; i < 48; ++i) {
            BodyDesc d;
            d.pose.position = {static_cast<float>(i % 8) * 2.1f - 8.0f, 2.5f + static_cast<float>(i / 8),
                               static_cast<float>(i % 3) - 1.0f};
            d.pose.rotation = glm::angleAxis(0.3f * static_cast<float>(i), glm::vec3(0, 0, 1));
            const BodyId body = world.createBody(d);
            ColliderDesc c;
            c.shape = i % 2 ? ColliderShape::capsule(0.4f, 1.8f) : ColliderShape::sphere(0.5f);
            c.contactEvents = events;
            world.createCollider(c, body);
        }
    }

    static WorldSettings settings() {
        WorldSettings s;
        s.sleepLinearVelocity = 0.0f;
        s.sleepAngularVelocity = 0.0f;
        return s;
    }

    /// Heap allocations made by `n` steps.
    std::size_t allocationsOver(int n) {
        const std::size_t before = engine::testing::allocationCount();
        for (int i = 0; i < n; ++i)
            world.step(kDt);
        return engine::testing::allocationCount() - before;
    }
};

TEST(StepAllocations, SteadyStepsAllocateNothingWithOrWithoutEvents) {
    ASSERT_TRUE(engine::testing::countsAllocations());
    for (const bool events : {false, true}) {
        SCOPED_TRACE(events ? "with contact events" : "without contact events");
        Crowd crowd(events);
        // The counters see Bullet too: creating the crowd allocated plenty.
        EXPECT_GT(crowd.allocationsOver(1), 0u);
        crowd.allocationsOver(400);  // the pile settles and every pool reaches its size
        EXPECT_EQ(crowd.allocationsOver(200), 0u);
        EXPECT_EQ(crowd.world.stats().compoundBodies, 0u);
        if (events) {
            EXPECT_FALSE(crowd.world.collisionEvents().empty());
            EXPECT_FALSE(crowd.world.triggerEvents().empty());
        } else {
            EXPECT_TRUE(crowd.world.collisionEvents().empty());
            EXPECT_TRUE(crowd.world.triggerEvents().empty());
        }
    }
}

}  // namespace
}  // namespace engine::physics
