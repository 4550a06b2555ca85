// The city of every gameplay level: the spawn point on open ground, every street clear from end
// to end for patrols, and every building solid to mechs and shots.

#include <string>
#include <vector>

#include "engine/physics/scene/Physics.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "tests/shell/ShellFixture.h"

namespace {

using CityLayout = ShellFixture;

bool partOfRobot(const engine::Node* n) {
    for (; n; n = n->parent())
        if (n->name() == "Robots") return true;
    return false;
}

TEST_F(CityLayout, SpawnsAreOpenStreetsAreClearAndBuildingsAreSolid) {
    for (int level = 0; level < 6; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        playLevel(level);
        h.step();
        const std::string root = "/Levels/Level" + std::to_string(level);
        const glm::vec3 spawn = h.find(root + "/SpawnPoint")->position();

        std::vector<engine::Collider*> near;
        engine::Physics::OverlapSphere(spawn + glm::vec3(0, 2.5f, 0), 2.0f, near);
        for (const engine::Collider* c : near)
            EXPECT_TRUE(partOfRobot(c->node())) << "spawn blocked by " << c->node()->name();

        // Road centre lines; the plaza levels pave over the middle north-south road's northern
        // half, and the docks end the north-south roads at the quay.
        const bool plaza = level == 2 || level == 5, docks = level == 1;
        for (float line : {-48.0f, 0.0f, 48.0f}) {
            const float northEnd = docks ? 50.0f : (plaza && line == 0.0f ? 5.0f : 80.0f);
            for (const auto& [from, to] : {std::pair{glm::vec3(line, 1, -80), glm::vec3(line, 1, northEnd)},
                                           std::pair{glm::vec3(-80, 1, line), glm::vec3(80, 1, line)}}) {
                std::vector<engine::RaycastHit> hits;
                engine::Physics::RaycastAll(from, glm::normalize(to - from), glm::distance(from, to), hits);
                for (const engine::RaycastHit& hit : hits)
                    EXPECT_TRUE(partOfRobot(hit.collider->node()))
                        << "street " << from.x << "," << from.z << " to " << to.x << "," << to.z
                        << " blocked by " << hit.collider->node()->name() << " at " << hit.point.x << ","
                        << hit.point.z;
            }
        }

        engine::Node* buildings = h.find(root + "/Buildings");
        ASSERT_NE(buildings, nullptr);
        EXPECT_GE(buildings->childCount(), 20u);
        for (std::size_t i = 0; i < buildings->childCount(); ++i) {
            const engine::Node* b = buildings->child(i);
            engine::RaycastHit hit;
            ASSERT_TRUE(
                engine::Physics::Raycast(b->position() + glm::vec3(0, 200, 0), {0, -1, 0}, 300.0f, hit));
            EXPECT_EQ(hit.collider->node(), b) << b->name() << " is not solid";
            EXPECT_GT(hit.point.y, 6.0f) << b->name();
        }
    }
}

}  // namespace
