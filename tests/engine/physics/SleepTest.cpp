// Bodies that never sleep stay simulated; the others fall asleep when still.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::physics {
namespace {

using testing::kDt;
using NeverSleeps = testing::PhysicsFixture;

TEST_F(NeverSleeps, ABodyThatNeverSleepsStaysAwakeAtRest) {
    addGround();
    const BodyId normal = addBox({-3, 0.5f, 0});
    BodyDesc d;
    d.pose.position = {3, 0.5f, 0};
    d.neverSleeps = true;
    const BodyId never = world.createBody(d);
    addCollider(never, ColliderShape::box(glm::vec3(1.0f)));
    for (int i = 0; i < 250; ++i)
        world.step(kDt);
    EXPECT_TRUE(world.isSleeping(normal));
    EXPECT_FALSE(world.isSleeping(never));
    EXPECT_TRUE(world.neverSleeps(never));

    // Switched on later, the flag wakes a sleeping body and keeps it awake; switched off it sleeps again.
    world.setNeverSleeps(normal, true);
    for (int i = 0; i < 250; ++i)
        world.step(kDt);
    EXPECT_FALSE(world.isSleeping(normal));
    world.setNeverSleeps(normal, false);
    for (int i = 0; i < 250; ++i)
        world.step(kDt);
    EXPECT_TRUE(world.isSleeping(normal));
}

}  // namespace
}  // namespace engine::physics
