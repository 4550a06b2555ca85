// The sphere scan runs every physics step: once its buffer has grown, a pass allocates nothing.

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/testing/AllocationCounter.h"
#include "mission/world/PedestrianController.h"
#include "mission/world/hana_On.h"
#include "mission/world/phys_sphere_scr.h"
#include "shell/StoredKeys.h"

namespace mission_world_testing {
namespace {

using SphereAllocation = WorldFixture;

TEST_F(SphereAllocation, ASteadyScanWithPanickedPedestriansAllocatesNothing) {
    ASSERT_TRUE(engine::testing::countsAllocations());
    colision_detect::star_Active = true;
    // With 2 stored the scan leaves the fourth star alone, so this sphere needs no star_four or
    // helicopter.
    h_.store().setInt(keys::kOnetime, 2);
    auto* sphere = node("Sphere")->addComponent<phys_sphere_scr>();
    sphere->radius = 10.0f;
    sphere->star_one = hidden("StarOne");
    for (int i = 0; i < 12; ++i) {
        // The grid runs from (0, 0, 0) to (3, 0, 2) for i = 11, about 3.6 units out and well
        // inside the radius of 10.
        engine::Node* walker = body(
            "Walker", glm::vec3(static_cast<float>(i % 4), 0.0f, static_cast<float>(i / 4)), "Pedestrians");
        walker->addComponent<PedestrianController>();
        walker->addComponent<hana_On>()->setEnabled(false);
    }
    body("Car", glm::vec3(-2.0f, 0.0f, 0.0f), "TrafficCar");
    // These frames let the scan buffer grow and the first panic happen before the count begins;
    // the shown star proves that a scan has run.
    frames(3);
    ASSERT_TRUE(sphere->star_one->activeSelf());

    const auto before = engine::testing::allocationCount();
    for (int i = 0; i < 100; ++i)
        sphere->ExplosionDamage();
    EXPECT_EQ(engine::testing::allocationCount() - before, 0u);
}

}  // namespace
}  // namespace mission_world_testing
