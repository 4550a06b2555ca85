// A street full of people walking, waiting at the crossing and panicking allocates nothing per frame,
// neither through operator new nor through Detour's allocator. This binary counts both.

#include <gtest/gtest.h>

#include <cstdlib>

#include "StreetFixture.h"
#include "engine/testing/AllocationCounter.h"
#include "tests/support/DetourAllocationCounter.h"
#include "traffic/pedestrians/PedestrianController.h"

namespace traffic::pedestrians {
namespace {

TEST(PedestrianAllocation, SteadyFramesOfACrowdAllocateNothing) {
    ASSERT_TRUE(engine::testing::detourCountsAllocations && engine::testing::countsAllocations());
    testing::Street street(engine::Random::kDefaultSeed, 20);
    street.harness().advance(3.0f);
    ASSERT_EQ(street.manager().activeCount(), 20);
    // A third of them in panic, and the lights changing while they walk.
    for (int slot = 0; slot < 24; slot += 3)
        if (engine::Node* person = street.manager().person(slot))
            person->getComponent<PedestrianController>()->setEnabled(false);
    street.manager().setDanger({0.0f, 0.0f, 0.0f});
    street.harness().advance(2.0f);
    const std::uint64_t before = engine::testing::allocationCount();
    for (int frame = 0; frame < 600; ++frame) {
        street.signal().walk = (frame / 120) % 2 == 0;
        street.harness().step();
    }
    EXPECT_EQ(engine::testing::allocationCount() - before, 0u);
}

}  // namespace
}  // namespace traffic::pedestrians
