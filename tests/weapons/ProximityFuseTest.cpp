// The missile's proximity fuse over real headless physics: it senses only its target's
// receivers and fires once, at closest approach or on entry by mode.

#include <gtest/gtest.h>

#include "combat/CombatTypes.h"
#include "combat/DamageReceiver.h"
#include "combat/DamageReceiverScanner.h"
#include "combat/Damageable.h"
#include "weapons/TargetProximityTrigger.h"
#include "weapons/TargetingTypes.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "radar/RadarTypes.h"
#include "radar/Trackable.h"
#include "radar/TrackableSceneManager.h"

namespace Halden::Skirmish {
namespace {

// Each test places targets, launches one missile past them and reads the two results that the
// fuse's callback records: how often it fired, and the missile's z at the latest firing.
struct ProximityFuse : ::testing::Test {
    engine::testing::Harness h;
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Fuse"));
    TargetProximityTrigger* fuse = nullptr;
    engine::Node* missile = nullptr;
    int fired = 0;
    float firedAtZ = 0.0f;

    ProximityFuse() {
        registerCombatTypes();
        engine::registerPhysicsTypes();
        Radar::registerRadarTypes();
        registerTargetingTypes();
        scene.createRoot("Radar")->addComponent<Radar::TrackableSceneManager>();
    }

    Radar::Trackable* target(const char* name, const glm::vec3& at) {
        engine::Node* n = scene.createRoot(name);
        n->setPosition(at);
        // The collider gives the fuse's sphere something to overlap, while the receiver beside it
        // is what the scanner looks for.
        n->addComponent<engine::BoxCollider>();
        n->addComponent<Damageable>();
        n->addComponent<DamageReceiver>();
        return n->addComponent<Radar::Trackable>();
    }

    void launch(TargetProximityTriggerMode mode, Radar::Trackable* aimedAt) {
        missile = scene.createRoot("Missile");
        missile->setActive(false);
        // The 3 unit offset to the side makes the missile fly past a target on the z axis instead
        // of through its centre, yet keeps it within the 5 unit sphere.
        missile->setPosition({3, 0, 0});
        auto* body = missile->addComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        missile->addComponent<engine::SphereCollider>()->setRadius(5.0f);
        // As a trigger the sphere reports overlaps without pushing bodies apart, so the flight
        // path stays straight.
        missile->getComponent<engine::SphereCollider>()->setIsTrigger(true);
        auto* scanner = missile->addComponent<DamageReceiverScanner>();
        fuse = missile->addComponent<TargetProximityTrigger>();
        fuse->scanner = engine::Ref<DamageReceiverScanner>(scanner);
        fuse->triggerMode = mode;
        fuse->SetTarget(aimedAt);
        fuse->onTriggered.connect([this] {
            ++fired;
            firedAtZ = missile->position().z;
        });
        missile->setActive(true);
        // At 20 units per second without gravity, the 2.5 seconds used by the tests carry the
        // missile about 50 units, well past a target at z = 20.
        body->setVelocity({0, 0, 20});
    }
};

TEST_F(ProximityFuse, FiresOnceWhenTheTargetStartsFallingBehind) {
    Radar::Trackable* t = target("Target", {0, 0, 20});
    launch(TargetProximityTriggerMode::OnDistanceIncrease, t);
    // The run continues for about 1.5 seconds after the pass, so a fuse that fired again while the
    // target receded would push the count above one.
    h.advance(2.5f);
    EXPECT_EQ(fired, 1);
    EXPECT_GT(firedAtZ, 20.0f);  // past the near face: the gap no longer shrinks
    EXPECT_LT(firedAtZ, 21.5f);  // but within a frame of the far face
}

TEST_F(ProximityFuse, InRangeModeFiresOnEntry) {
    Radar::Trackable* t = target("Target", {0, 0, 20});
    launch(TargetProximityTriggerMode::OnTargetInRange, t);
    h.advance(2.5f);
    EXPECT_EQ(fired, 1);
    // A sphere of radius 5 whose centre is 3 units aside reaches the target's centre at z = 20 - 4
    // = 16, so contact with the box comes no later than that.
    EXPECT_LT(firedAtZ, 17.0f);
}

TEST_F(ProximityFuse, OtherVehiclesInTheSphereAreIgnored) {
    // The aimed target lies about 150 units beyond the end of the flight, so any firing could come
    // only from the bystander, which stands where the other tests do fire.
    Radar::Trackable* aimed = target("Aimed", {0, 0, 200});
    target("Bystander", {0, 0, 20});
    launch(TargetProximityTriggerMode::OnTargetInRange, aimed);
    h.advance(2.5f);
    EXPECT_EQ(fired, 0);
}

TEST_F(ProximityFuse, WithoutATargetItNeverFires) {
    target("Target", {0, 0, 20});
    launch(TargetProximityTriggerMode::OnTargetInRange, nullptr);
    h.advance(2.5f);
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace Halden::Skirmish
