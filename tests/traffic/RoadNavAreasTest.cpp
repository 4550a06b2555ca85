#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/nav/NavMesh.h"
#include "traffic/RoadGraphFile.h"
#include "traffic/RoadNavAreas.h"

namespace traffic {
namespace {

using engine::nav::AgentKind;
using engine::nav::AreaType;

/// Distance on the ground plane from `p` to the nearest crossing's kerb-to-kerb line.
float distanceToCrossing(const RoadGraph& graph, const glm::vec3& p) {
    float best = 1e9f;
    for (const Crossing& c : graph.crossings) {
        const glm::vec2 a(c.a.x, c.a.z);
        const glm::vec2 ab = glm::vec2(c.b.x, c.b.z) - a;
        const float t = glm::clamp(glm::dot(glm::vec2(p.x, p.z) - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        best = std::min(best, glm::length(glm::vec2(p.x, p.z) - (a + ab * t)));
    }
    return best;
}

// The city's streets with their road, junctions and crossings marked: a pedestrian going from one
// pavement to the one across the road walks the road only where the path is on a crossing.
TEST(RoadNavAreas, PedestriansOnTheCityCrossOnlyAtCrossings) {
    const RoadGraphRead read =
        loadRoadGraph(std::string(std::getenv("IRONSTRIDE_CONTENT")) + "/roads/city.json");
    ASSERT_TRUE(read.graph);
    engine::nav::NavGeometry g;
    g.addGround({-90.0f, -90.0f}, {90.0f, 90.0f});
    for (engine::nav::NavArea& a : roadNavAreas(*read.graph))
        g.addArea(std::move(a));
    std::string error;
    auto walkers = engine::nav::NavMesh::build(g, AgentKind::Pedestrian, "city", error);
    auto mechs = engine::nav::NavMesh::build(g, AgentKind::Mech, "city", error);
    ASSERT_TRUE(walkers && mechs) << error;

    // Across the street at z = -48, away from any junction.
    const glm::vec3 a(-24.0f, 0.0f, -38.0f);
    const glm::vec3 b(-24.0f, 0.0f, -58.0f);
    AreaType area;
    ASSERT_TRUE(mechs->areaAt({-24.0f, 0.0f, -48.0f}, area));
    EXPECT_EQ(area, AreaType::Road);
    std::array<glm::vec3, 64> corners;
    const engine::nav::PathResult path = walkers->findPath(a, b, corners);
    ASSERT_TRUE(path.complete);
    bool usedCrossing = false;
    for (std::size_t i = 1; i < path.count; ++i) {
        for (int s = 0; s <= 50; ++s) {
            const glm::vec3 p =
                corners[i - 1] + (corners[i] - corners[i - 1]) * (static_cast<float>(s) / 50.0f);
            ASSERT_TRUE(mechs->areaAt(p, area));
            if (area == AreaType::Ground) continue;
            // Over the road: only on a crossing's paint (the path hugs its edges, which the road's
            // polygons share).
            EXPECT_LE(distanceToCrossing(*read.graph, p), 2.0f + 0.25f)
                << "on the road at " << p.x << ", " << p.z;
            usedCrossing = true;
        }
    }
    EXPECT_TRUE(usedCrossing);
}

}  // namespace
}  // namespace traffic
