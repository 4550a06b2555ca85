// The game's own weapon content: a pooled object's next life starts with nothing left from the
// last one, for every pooled kind (shots, missiles, blasts, effects), and the weapons' stats say
// what their shots really do.

#include <gtest/gtest.h>

#include "camera/CameraTypes.h"
#include "combat/CombatTypes.h"
#include "combat/DamageReceiver.h"
#include "combat/Damageable.h"
#include "combat/missiles/GuidanceController.h"
#include "combat/missiles/VehicleEngines3D.h"
#include "combat/pooling/PoolManager.h"
#include "combat/projectiles/CollisionScanner.h"
#include "combat/projectiles/DeactivateAfterLifetime.h"
#include "combat/projectiles/Detonator.h"
#include "combat/projectiles/Projectile.h"
#include "combat/triggerables/GunWeapon.h"
#include "combat/triggerables/ProjectileLauncher.h"
#include "engine/audio/AudioService.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/render/scene/RenderService.h"
#include "engine/testing/Harness.h"
#include "radar/RadarTypes.h"
#include "radar/TargetLeader.h"
#include "radar/Trackable.h"
#include "radar/TrackableSceneManager.h"
#include "weapons/Missile.h"
#include "weapons/MissileWeapon.h"
#include "weapons/TargetProximityTrigger.h"
#include "weapons/TargetingTypes.h"

namespace Halden::Skirmish {
namespace {

// Plays the game's own weapon templates and checks that a pooled object starts each life afresh.
// The reuse tests take an object, let it run, give it back by deactivating its node and take the
// same template again. They first make sure that the same node came back, since a new copy would
// prove nothing about reuse, and then check its reset state or what the second life does. The last
// test compares the weapons' stated damage, range and speed with fixed numbers and a real flight.
const glm::quat kForward(1, 0, 0, 0);

// Holds a scene with a radar manager and a pool manager, and makes the targets that the missile
// and blast tests aim at.
struct WeaponContent : ::testing::Test {
    engine::testing::Harness h;
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Lives"));
    Pooling::PoolManager* pools = nullptr;

    // The types are registered before the first component is added, and both managers get one step
    // before a test takes anything from a pool.
    WeaponContent() {
        registerCombatTypes();
        engine::registerPhysicsTypes();
        engine::render::registerRenderTypes();
        engine::audio::registerAudioTypes();
        Radar::registerRadarTypes();
        registerTargetingTypes();
        CameraSystem::registerCameraTypes();
        scene.createRoot("Radar")->addComponent<Radar::TrackableSceneManager>();
        pools = scene.createRoot("Pools")->addComponent<Pooling::PoolManager>();
        h.step();
    }

    engine::TemplateRef tmpl(const char* name) {
        std::string error;
        const engine::Template* t = h.content().findTemplate(name, error);
        EXPECT_NE(t, nullptr) << error;
        return engine::TemplateRef{t};
    }

    /// A box on a kinematic body (so sensing spheres notice it) with a health pool and a radar
    /// signature.
    Radar::Trackable* target(const char* name, const glm::vec3& at) {
        engine::Node* n = scene.createRoot(name);
        n->setPosition(at);
        n->addComponent<engine::Rigidbody>()->setIsKinematic(true);
        n->addComponent<engine::BoxCollider>();
        auto* pool = n->addComponent<Damageable>();
        pool->healthCapacity = pool->startingHealth = pool->currentHealth = 100.0f;
        n->addComponent<DamageReceiver>()->SetDamageable(pool);
        return n->addComponent<Radar::Trackable>();
    }

    // Works only for trackables whose node also carries a Damageable, as those made by target()
    // do.
    static float health(const Radar::Trackable* t) {
        return t->node()->getComponent<Damageable>()->CurrentHealth();
    }
};

TEST_F(WeaponContent, AShotsNextLifeScansDetonatesAndExpiresAfresh) {
    for (const char* name : {"projectiles/bullet", "projectiles/rifle_round", "projectiles/cannon_shell"}) {
        SCOPED_TRACE(name);
        engine::Node* wall = scene.createRoot("Wall");
        wall->setPosition({0, 0, 10});
        // The wall's near face is at z = 10 - 0.5 = 9.5, so a shot has to average at least about
        // 32 m/s to reach it in the 0.3 s below.
        wall->addComponent<engine::BoxCollider>()->setSize({6, 6, 1});
        const engine::TemplateRef shotTemplate = tmpl(name);
        engine::Node* shot = pools->Get(shotTemplate, glm::vec3(0), kForward);
        h.advance(0.3f);
        ASSERT_TRUE(shot->getComponent<CollisionScanner>()->disabled) << "hit the wall";
        shot->setActive(false);

        // Taken again somewhere else, aimed away from the wall.
        const glm::vec3 muzzle(0, 0, 30);
        // A quarter turn about +y takes +z to +x. From z = 30 the second shot flies parallel to
        // the wall, 20 m beyond it, and cannot hit it again.
        const glm::quat sideways = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
        ASSERT_EQ(pools->Get(shotTemplate, muzzle, sideways), shot);
        auto* scanner = shot->getComponent<CollisionScanner>();
        EXPECT_FALSE(scanner->disabled);
        // A position kept from the first life would lie on the flight towards the wall, not at the
        // new muzzle.
        EXPECT_EQ(scanner->lastPosition, muzzle);
        EXPECT_EQ(shot->getComponent<Detonator>()->GetDetonationState(), DetonationState::Reset);
        // No step has run since the shot was taken, so its start time has to be the present time,
        // not that of the first life.
        EXPECT_NEAR(shot->getComponent<DeactivateAfterLifetime>()->startTime, engine::Time::time(), 1e-4);
        const glm::vec3 v = shot->getComponent<engine::Rigidbody>()->velocity();
        // Compares direction only, not speed. A velocity left from the first flight, along +z,
        // would give 0 here instead of 1.
        EXPECT_NEAR(glm::dot(glm::normalize(v), sideways * glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
        shot->setActive(false);
        // Removed before the next kind of shot, which puts up its own wall in the same place.
        wall->destroy();
        h.step();
    }
}

TEST_F(WeaponContent, AMissilesNextFlightHasNoTargetFromTheLast) {
    // A target just off the flight line, inside the fuse's sphere as the missile flies past.
    Radar::Trackable* passed = target("Passed", {2.0f, 0.0f, 12.0f});
    const engine::TemplateRef missileTemplate = tmpl("projectiles/missile");
    engine::Node* missile = pools->Get(missileTemplate, glm::vec3(0), kForward);
    auto* fuse = missile->getComponentInChildren<TargetProximityTrigger>();
    auto* guidance = missile->getComponent<GuidanceController>();
    int fired = 0;
    // Connected once, yet it counts both flights, because the second uses the same node and fuse.
    // That is why the count must still be 1 at the end.
    fuse->onTriggered.connect([&] { ++fired; });
    missile->getComponent<Missile>()->SetTarget(passed);
    missile->getComponent<Missile>()->SetLockState(Radar::LockState::Locked);
    ASSERT_EQ(fuse->target.get(), passed);
    h.advance(0.5f);
    ASSERT_EQ(fired, 1) << "locked on, its fuse goes off by the target";
    missile->setActive(false);
    // Only a baseline: the second flight must leave the target's health where the first one left
    // it.
    const float healthAfterFirst = health(passed);

    // The next flight along the same line is launched without a lock, as a launcher whose
    // locker never locked hands it.
    ASSERT_EQ(pools->Get(missileTemplate, glm::vec3(0), kForward), missile);
    // Only the lock state is set on this flight, with no call to SetTarget, so a target found
    // below could only be left over from the first.
    missile->getComponent<Missile>()->SetLockState(Radar::LockState::NoLock);
    EXPECT_EQ(fuse->target.get(), nullptr);
    EXPECT_FALSE(fuse->targetInsideTrigger);
    EXPECT_FALSE(fuse->triggered);
    EXPECT_EQ(missile->getComponent<Radar::TargetLeader>()->Target(), nullptr);
    EXPECT_FALSE(guidance->guidanceEnabled);
    // Steering terms kept from the last flight would belong to a target that this missile no
    // longer has.
    EXPECT_EQ(guidance->steeringPIDController.controllerXAxis.proportionalValue, 0.0f);
    EXPECT_EQ(guidance->steeringPIDController.controllerYAxis.proportionalValue, 0.0f);
    EXPECT_EQ(missile->getComponent<VehicleEngines3D>()->SteeringInputs(), glm::vec3(0.0f));
    h.advance(0.5f);
    EXPECT_EQ(fired, 1) << "no target: the fuse stays quiet";
    EXPECT_EQ(health(passed), healthAfterFirst);
    // The target is at z = 12, so beyond 14 the missile has gone past it. This rules out a fuse
    // that stayed quiet only because the missile never got there.
    EXPECT_GT(missile->position().z, 14.0f) << "flew on past";
}

TEST_F(WeaponContent, ABlastsNextLifeHurtsOnlyWhatIsAroundItThen) {
    Radar::Trackable* first = target("First", {0, 0, 0});
    // Far enough away that the first blast leaves it at full health, which is checked before the
    // second blast goes off.
    Radar::Trackable* second = target("Second", {40, 0, 0});
    const engine::TemplateRef blast = tmpl("effects/explosion");
    engine::Node* b = pools->Get(blast, first->node()->position(), kForward);
    h.advance(0.2f);
    const float firstHurt = health(first);
    ASSERT_LT(firstHurt, 100.0f);
    EXPECT_EQ(health(second), 100.0f);
    b->setActive(false);

    // The blast is centred on the second target just as it was on the first, so equal damage is
    // expected. Receivers remembered from the first life would show up as a further loss on the
    // first target.
    ASSERT_EQ(pools->Get(blast, second->node()->position(), kForward), b);
    EXPECT_EQ(b->getComponent<Detonator>()->GetDetonationState(), DetonationState::Reset);
    h.advance(0.2f);
    EXPECT_FLOAT_EQ(health(first), firstHurt) << "the last life's receivers are not hit again";
    EXPECT_FLOAT_EQ(health(second), firstHurt) << "the same blow as the first life dealt";
}

TEST_F(WeaponContent, AnEffectsNextLifeLastsItsWholeLifetime) {
    const engine::TemplateRef sparks = tmpl("effects/impact_sparks");
    engine::Node* e = pools->Get(sparks, glm::vec3(0), kForward);
    h.advance(0.3f);
    e->setActive(false);  // cut short
    // Time also passes while the effect lies in the pool. A clock running since the first start
    // would stand at 1.3 s here, well past the lifetime.
    h.advance(1.0f);
    ASSERT_EQ(pools->Get(sparks, {5, 0, 0}, kForward), e);
    // The two checks put the lifetime between 0.45 and 0.55 s. Had the 0.3 s of the first life
    // counted, the effect would already be gone at 0.3 + 0.45 = 0.75 s.
    h.advance(0.45f);
    EXPECT_TRUE(e->activeSelf()) << "its lifetime counts from this life";
    h.advance(0.1f);
    EXPECT_FALSE(e->activeSelf());
}

TEST_F(WeaponContent, WeaponStatsSayWhatTheirShotsDo) {
    engine::Node* pod = engine::instantiate(tmpl("weapons/missile_pod"), glm::vec3(0), kForward);
    engine::Node* cannon = engine::instantiate(tmpl("weapons/cannon"), glm::vec3(0), kForward);
    // Stops here if either template failed to load, as both nodes are dereferenced below.
    ASSERT_TRUE(pod && cannon);
    auto* missiles = pod->getComponent<MissileWeapon>();
    EXPECT_FLOAT_EQ(missiles->GetMissileDamage(nullptr), 25.0f) << "the blast a missile makes";
    EXPECT_FLOAT_EQ(cannon->getComponent<GunWeapon>()->GetDamage(nullptr), 17.0f + 10.0f) << "hit and blast";
    // Ties the range to the pod's locker, while the next check fixes the number. Changing the
    // locker's range in the content would pass this one and fail the other.
    EXPECT_FLOAT_EQ(missiles->GetMissileRange(), missiles->targetLocker->LockingRange())
        << "no further than the pod locks";
    EXPECT_FLOAT_EQ(missiles->GetMissileRange(), 450.0f);

    // The top speed is the one a missile really reaches flying straight.
    engine::Node* missile =
        pools->Get(missiles->projectileLauncher->ProjectileTemplate(), glm::vec3(0), kForward);
    // No target is set, so the missile flies straight, and 3 s gives it time to reach its top
    // speed.
    h.advance(3.0f);
    const float flown = glm::length(missile->getComponent<engine::Rigidbody>()->velocity());
    // The tolerance is 2% of the measured speed: at 100 m/s, the stated figure may be up to 2 m/s
    // off.
    EXPECT_NEAR(flown, missiles->GetMissileSpeed(), 0.02f * flown);
}

}  // namespace
}  // namespace Halden::Skirmish
