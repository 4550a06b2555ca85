// Aim assistance turns the barrel onto the lead point only inside its cone.

#include <gtest/gtest.h>

#include "combat/CombatTypes.h"
#include "weapons/AimAssist.h"
#include "weapons/TargetingTypes.h"
#include "engine/core/Node.h"
#include "engine/testing/Harness.h"
#include "radar/RadarTypes.h"
#include "radar/TargetLeader.h"
#include "radar/Trackable.h"
#include "radar/TrackableSceneManager.h"

namespace Halden::Skirmish {
namespace {

TEST(AimAssist, PullsTheBarrelOntoALeadPointInsideItsConeOnly) {
    engine::testing::Harness h;
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Aim"));
    registerCombatTypes();
    Radar::registerRadarTypes();
    registerTargetingTypes();
    scene.createRoot("Radar")->addComponent<Radar::TrackableSceneManager>();
    engine::Node* gun = scene.createRoot("Gun");
    engine::Node* barrel = gun->createChild("Barrel");
    auto* leader = gun->addComponent<Radar::TargetLeader>();
    auto* assist = gun->addComponent<AimAssist>();
    assist->aimTransform = engine::Ref<engine::Node>(barrel);
    assist->angleReferenceTransform = engine::Ref<engine::Node>(gun);
    assist->targetLeader = engine::Ref<Radar::TargetLeader>(leader);
    // The two cases sit about 7 degrees inside and 17 degrees outside this angle, so small changes
    // to the default cone cannot flip either of them.
    assist->aimAssistAngle = 10.0f;
    // This scene has no Weapons component to drive the assist, so it has to update by itself.
    assist->independentUpdate = true;
    engine::Node* enemy = scene.createRoot("Enemy");
    leader->SetTarget(enemy->addComponent<Radar::Trackable>());

    const std::pair<glm::vec3, bool> cases[] = {{{5, 0, 100}, true},
                                                {{50, 0, 100}, false}};  // 2.9 and 26.6 degrees off
    // Both cases reuse the same barrel, so the second one also checks that a barrel pulled aside
    // earlier comes back to the gun's forward direction.
    for (const auto& [at, pulled] : cases) {
        enemy->setPosition(at);
        h.step(2);
        const glm::vec3 toLead = glm::normalize(leader->LeadTargetPosition() - barrel->position());
        if (pulled) {
            // A dot product of 0.9999 allows about 0.8 degrees of error. A barrel left unturned
            // would be 2.9 degrees off, giving about 0.9987, and would fail.
            EXPECT_GT(glm::dot(barrel->forward(), toLead), 0.9999f);
        } else {
            EXPECT_GT(glm::dot(barrel->forward(), gun->forward()), 0.9999f) << "rests outside the cone";
        }
    }
}

}  // namespace
}  // namespace Halden::Skirmish
