// Path queries and path following allocate nothing once the mesh is built: neither through operator
// new nor through Detour's allocator. This binary counts both, so it runs on its own.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "NavFixtures.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavPathFollower.h"
#include "engine/testing/AllocationCounter.h"
#include "tests/support/DetourAllocationCounter.h"

namespace engine::nav {
namespace {

TEST(NavAllocation, QueriesAndFollowingAllocateNothing) {
    ASSERT_TRUE(engine::testing::detourCountsAllocations && engine::testing::countsAllocations());
    std::string error;
    auto mesh = NavMesh::build(testing::wallWorld(), AgentKind::Mech, "Fixture", error);
    ASSERT_TRUE(mesh) << error;
    NavPathFollower follower(2.0f);
    std::array<glm::vec3, 32> corners;
    NavRayHit hit;
    glm::vec3 p;
    const auto round = [&](float side) {
        const glm::vec3 from(-6.0f * side, 0.0f, 0.0f);
        const glm::vec3 to(6.0f * side, 0.0f, 0.0f);
        mesh->findPath(from, to, corners);
        mesh->raycast(from, to, hit);
        mesh->nearestPoint({0.0f, 0.0f, 0.0f}, p);
        // A goal on the other side each time: the follower plans anew.
        follower.steerPoint(mesh.get(), from, to);
    };
    round(1.0f);
    round(-1.0f);
    const std::uint64_t before = engine::testing::allocationCount();
    for (int i = 0; i < 50; ++i)
        round(i % 2 ? 1.0f : -1.0f);
    EXPECT_EQ(engine::testing::allocationCount() - before, 0u);
}

}  // namespace
}  // namespace engine::nav
