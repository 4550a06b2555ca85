/*
 * Checks how much damage and healing a HealthModifier hands to a DamageReceiver, and which
 * receivers a DamageReceiverScanner offers it for area damage. The gun carries the modifier, a
 * target pairs a pool with a receiver, and the receiver's signals write what arrives into a
 * Received log that the test compares. A ray hit goes to the receiver behind the hit collider,
 * while area damage works through the scanner's list. That list is fed by direct calls to the
 * collider callbacks, except in the pooled blast test, where physics feeds it. Scenes are built
 * first, then frame() runs, and only then is anything fired.
 */
#include <gtest/gtest.h>

#include "combat/DamageReceiver.h"
#include "combat/DamageReceiverScanner.h"
#include "combat/Damageable.h"
#include "combat/HealthModifier.h"
#include "combat/HealthModifierType.h"
#include "combat/HealthType.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/RaycastHit.h"
#include "engine/physics/scene/Rigidbody.h"
#include "tests/combat/CombatFixture.h"

namespace Halden::Skirmish::testing {
namespace {

/// Element-wise float equality within a few ulps, with both lists in the message.
::testing::AssertionResult sameFloats(const std::vector<float>& actual, std::vector<float> expected) {
    // The size comparison also guards the loop: with lists of unequal length the flag is already
    // false, so expected[i] is never read past its end.
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i) {
        same = ::testing::internal::FloatingPoint<float>(actual[i]).AlmostEquals(
            ::testing::internal::FloatingPoint<float>(expected[i]));
    }
    if (same) return ::testing::AssertionSuccess();
    auto list = [](const std::vector<float>& v) {
        std::string s;
        for (float f : v)
            s += std::to_string(f) + " ";
        return s;
    };
    return ::testing::AssertionFailure()
           << "got [ " << list(actual) << "] expected [ " << list(expected) << "]";
}

/// What one receiver was told.
struct Received {
    // Damage, points and sources are filled by the same callback, so one index describes one hit
    // across the three lists. Healing arrives through another signal and records amounts only.
    std::vector<float> damage;
    std::vector<float> healing;
    std::vector<glm::vec3> points;
    std::vector<engine::Node*> sources;
};

class HealthModifierTest : public CombatFixture {
protected:
    HealthModifierTest() {
        gun_ = root("Gun");
        modifier_ = gun_->addComponent<HealthModifier>();
        modifier_->healthModifierType = &bullet_;
        // Ray hits read their falloff curve at distance divided by this length, so a hit 25 away
        // samples the curve at 0.25. Area damage uses the blast's radius instead.
        modifier_->maxEffectDistance = 100;
    }
    /// A target with a sphere collider of radius 0.5 at `position`, its pool of `type`.
    DamageReceiver* target(const std::string& name, glm::vec3 position, HealthType* type, Received& log) {
        engine::Node* n = root(name);
        n->setPosition(position);
        sphere(n, 0.5f);
        auto* pool = n->addComponent<Damageable>();
        pool->healthType = type;
        pool->healthCapacity = 1e6f;
        auto* r = n->addComponent<DamageReceiver>();
        // The receiver leads to the pool, and the pool's healthType is what override entries are
        // matched against.
        r->damageable = engine::Ref<Damageable>(pool);
        // The log is captured by reference and must outlive the hits, so tests declare their
        // Received objects before they build targets.
        r->onDamaged.connect([&log](float a, glm::vec3 p, HealthModifierType* t, engine::Node* s) {
            log.damage.push_back(a);
            log.points.push_back(p);
            log.sources.push_back(s);
            EXPECT_NE(t, nullptr);
        });
        r->onHealed.connect(
            [&log](float a, glm::vec3, HealthModifierType*, engine::Node*) { log.healing.push_back(a); });
        return r;
    }
    static engine::RaycastHit hitOn(DamageReceiver* r, glm::vec3 point) {
        return hitAt(r->node()->getComponent<engine::Collider>(), point);
    }
    static engine::RaycastHit hitAt(engine::Collider* collider, glm::vec3 point) {
        engine::RaycastHit hit;
        hit.collider = collider;
        hit.point = point;
        return hit;
    }

    HealthType armor_, shield_;
    HealthModifierType bullet_;
    engine::Node* gun_ = nullptr;
    HealthModifier* modifier_ = nullptr;
};

// The only override is for shields and both targets are armor, so the default of 100 applies and
// the curve is left out. With falloff the near hit would give about 90.5, and the far one lies
// well beyond maxEffectDistance.
TEST_F(HealthModifierTest, RayHitWithoutOverrideIsTheFlatDefaultAtAnyDistance) {
    Received near, far;
    DamageReceiver* a = target("Near", {0, 0, 10}, &armor_, near);
    DamageReceiver* b = target("Far", {0, 0, 1500}, &armor_, far);
    modifier_->damageOverrideValues = {{&shield_, 5}};
    modifier_->damageFalloffCurve = engine::anim::AnimationCurve::linear(0, 1, 1, 0);
    frame();
    modifier_->RaycastHitDamage(hitOn(a, {0, 0, 9.5f}));
    modifier_->RaycastHitDamage(hitOn(b, {0, 0, 1499.5f}));
    EXPECT_TRUE(sameFloats(near.damage, {100}));
    EXPECT_TRUE(sameFloats(far.damage, {100}));
    EXPECT_EQ(near.points, (std::vector<glm::vec3>{{0, 0, 9.5f}}));
    EXPECT_EQ(near.sources, (std::vector<engine::Node*>{gun_}));
    EXPECT_TRUE(near.healing.empty());  // default healing 0: no heal call
}

// Armor is listed twice, with 40 and then 80, and a ray hit takes the later entry. Area damage
// resolves duplicates the other way round, so the order of entries matters differently for the two
// paths.
TEST_F(HealthModifierTest, RayHitOverrideFallsOffAndTheLastMatchingEntryWins) {
    Received log;
    DamageReceiver* r = target("Target", {0, 0, 25}, &armor_, log);
    modifier_->damageFalloffCurve = engine::anim::AnimationCurve::linear(0, 1, 1, 0);
    modifier_->healingFalloffCurve = engine::anim::AnimationCurve::linear(0, 1, 1, 0.5f);
    modifier_->damageOverrideValues = {{&armor_, 40}, {&shield_, 1}, {&armor_, 80}};
    modifier_->healingOverrideValues = {{&armor_, 8}};
    frame();
    // The damage curve gives 1 - 0.25 = 0.75, hence 60. The healing curve only drops to 0.5 at
    // full distance, so it gives 0.875 here, hence 7. One hit thus delivers both, each through its
    // own curve.
    modifier_->RaycastHitDamage(hitOn(r, {0, 0, 25}));  // distance 25 of 100
    EXPECT_TRUE(sameFloats(log.damage, {80 * 0.75f}));
    EXPECT_TRUE(sameFloats(log.healing, {8 * 0.875f}));
}

TEST_F(HealthModifierTest, SourcesNeverHurtTheirOwnRoot) {
    Received log;
    DamageReceiver* r = target("Self", {0, 0, 5}, &armor_, log);
    frame();
    // The modifier compares its root with the receiver's. Giving it the target's root makes the
    // target count as part of the shooter, so the hit below is dropped before the receiver hears
    // of it.
    modifier_->SetRootTransform(r->RootTransform());
    modifier_->RaycastHitDamage(hitOn(r, {0, 0, 5}));
    EXPECT_TRUE(log.damage.empty());
    // A collider without a receiver and a default-constructed hit must both pass without effect,
    // since a ray may strike scenery or nothing.
    modifier_->RaycastHitDamage(hitAt(sphere(root("Wall"), 0.5f), {}));  // no receiver there
    modifier_->RaycastHitDamage({});
    EXPECT_TRUE(log.damage.empty());
}

TEST_F(HealthModifierTest, TimeBasedValuesAreScaledByTheFrameStep) {
    Received log;
    DamageReceiver* r = target("Target", {0, 0, 5}, &armor_, log);
    modifier_->timeBased = true;
    modifier_->defaultHealingValue = 30;
    frame();
    // The step is read after frame() and no further frame runs before the hit, so the modifier
    // scales by this same value. The check that it is above zero keeps the comparison from passing
    // as 0 against 0.
    const float dt = engine::Time::deltaTime();
    ASSERT_GT(dt, 0.0f);
    modifier_->RaycastHitDamage(hitOn(r, {0, 0, 5}));
    EXPECT_TRUE(sameFloats(log.damage, {100 * dt}));
    EXPECT_TRUE(sameFloats(log.healing, {30 * dt}));
}

// Adds a trigger sphere of radius 10 at the origin with a scanner on it, and links the gun's
// modifier to that scanner. The modifier stays on the gun, so the firing position and the sensing
// volume can differ.
class AreaDamageTest : public HealthModifierTest {
protected:
    AreaDamageTest() {
        engine::Node* blast = root("Blast");
        sphere(blast, 10.0f)->setIsTrigger(true);
        scanner_ = blast->addComponent<DamageReceiverScanner>();
        modifier_->areaDamageReceiverScanner = engine::Ref<DamageReceiverScanner>(scanner_);
    }
    // Reports the target's collider to the scanner as if it had entered the trigger, which fills
    // the list without waiting for a physics step.
    void enter(DamageReceiver* r) { scanner_->colliderEntered(*r->node()->getComponent<engine::Collider>()); }

    DamageReceiverScanner* scanner_ = nullptr;
};

// Distance runs to the nearest point of the target's sphere, not to its center: Near sits at 4
// with radius 0.5, so 3.5 of 10 leaves a factor of 0.65 and 50 becomes 32.5. Far is 7.5 away and
// gets 12.5. Of the two armor entries, 50 is used because it comes first.
TEST_F(AreaDamageTest, FallsOffOverDistanceToTheClosestPointAndTheFirstMatchWins) {
    Received near, far, flat, own;
    DamageReceiver* a = target("Near", {4, 0, 0}, &armor_, near);
    DamageReceiver* b = target("Far", {0, 8, 0}, &armor_, far);
    DamageReceiver* c = target("Flat", {0, 0, 6}, &shield_, flat);
    DamageReceiver* self = target("Self", {1, 0, 0}, &armor_, own);
    frame();
    for (DamageReceiver* r : {a, b, c, self})
        enter(r);
    ASSERT_EQ(scanner_->DamageReceiversInRange().size(), 4u);
    // Self is already in the scanner's list and closer than the others, so only the matching root
    // can keep it from being hit.
    modifier_->SetRootTransform(self->RootTransform());
    modifier_->damageFalloffCurve = engine::anim::AnimationCurve::linear(0, 1, 1, 0);
    modifier_->damageOverrideValues = {{&armor_, 50}, {&armor_, 90}};

    modifier_->EmitDamageFromPoint({0, 0, 0});
    EXPECT_TRUE(sameFloats(near.damage, {50 * (1 - 3.5f / 10)}));
    EXPECT_EQ(near.points, (std::vector<glm::vec3>{{3.5f, 0, 0}}));  // hit at the closest point
    EXPECT_TRUE(sameFloats(far.damage, {50 * (1 - 7.5f / 10)}));
    EXPECT_TRUE(sameFloats(flat.damage, {100}));  // no override for shields: flat
    EXPECT_TRUE(own.damage.empty());
}

// The target's surface is 0.5 from the origin. The gun at 5.5 is therefore 5 away and deals 10 x
// 0.5 = 5, while the hit point at 2.5 is 2 away and deals 10 x 0.8 = 8.
TEST_F(AreaDamageTest, EmissionPointsOfTheThreeOperations) {
    Received log;
    DamageReceiver* r = target("Target", {0, 0, 0}, &armor_, log);
    frame();
    enter(r);
    modifier_->damageOverrideValues = {{&armor_, 10}};
    modifier_->damageFalloffCurve = engine::anim::AnimationCurve::linear(0, 1, 1, 0);
    gun_->setPosition({0, 0, 5.5f});
    modifier_->EmitDamage();                                        // from the gun: 5 away
    // Only the point of the hit is needed here; a null collider does not stop the blast.
    modifier_->RaycastHitAreaDamage(hitAt(nullptr, {0, 2.5f, 0}));  // from the hit point: 2 away
    EXPECT_TRUE(sameFloats(log.damage, {10 * 0.5f, 10 * 0.8f}));

    // Without a scanner there is no list to work through, so the call ends quietly and the log
    // keeps its two entries.
    modifier_->areaDamageReceiverScanner.reset();
    modifier_->EmitDamage();
    EXPECT_EQ(log.damage.size(), 2u);
}

// The list holds receivers, not colliders. A receiver with two colliders is listed and announced
// once, and leaving is decided by where its closest point lies, not by which collider reported the
// exit.
TEST_F(AreaDamageTest, ScannerListFollowsCollidersEnteringAndLeaving) {
    Received log;
    DamageReceiver* r = target("Target", {3, 0, 0}, &armor_, log);
    auto* second = sphere(r->node(), 0.5f);
    frame();
    std::vector<std::string> events;
    scanner_->onDamageReceiverDetected.connect(
        [&](DamageReceiver* d) { events.push_back("+" + d->node()->name()); });
    scanner_->onDamageReceiverUndetected.connect(
        [&](DamageReceiver* d) { events.push_back("-" + d->node()->name()); });

    enter(r);
    scanner_->colliderEntered(*second);  // already listed
    EXPECT_EQ(events, (std::vector<std::string>{"+Target"}));

    // A collider leaving while the receiver's closest point is still inside keeps it listed.
    second->setCenter({50, 0, 0});
    scanner_->colliderExited(*second);
    EXPECT_EQ(scanner_->DamageReceiversInRange().size(), 1u);

    // Destruction switches the colliders off but does not remove the receiver.
    r->damageable->Destroy();
    EXPECT_EQ(scanner_->DamageReceiversInRange().size(), 1u);

    // With the whole node outside the radius of 10, the same exit callback that changed nothing
    // before now removes the receiver and announces it.
    r->node()->setPosition({30, 0, 0});
    frame();
    scanner_->colliderExited(*second);
    EXPECT_EQ(events, (std::vector<std::string>{"+Target", "-Target"}));
    EXPECT_TRUE(scanner_->DamageReceiversInRange().empty());

    // Entering the trigger with the closest point beyond the radius does not count.
    scanner_->colliderEntered(*second);
    scanner_->colliderEntered(*sphere(root("Rock"), 0.5f));  // no receiver
    EXPECT_TRUE(scanner_->DamageReceiversInRange().empty());
}

}  // namespace
}  // namespace Halden::Skirmish::testing

namespace Halden::Skirmish::testing {
namespace {

// A pooled blast lives again elsewhere: through the physics world's trigger events it gathers the
// receivers of its new place only, never the ones of its earlier life.
TEST_F(AreaDamageTest, APooledBlastSensesOnlyTheReceiversOfItsNewPlace) {
    Received atFirst, atSecond;
    DamageReceiver* first = target("First", {3, 0, 0}, &armor_, atFirst);
    DamageReceiver* second = target("Second", {100, 0, 3}, &armor_, atSecond);
    for (DamageReceiver* r : {first, second}) {
        r->node()->getComponent<engine::SphereCollider>()->setIsTrigger(true);
        auto* body = r->node()->addComponent<engine::Rigidbody>();
        // Without gravity the targets stay where they were placed while the frames run, so the
        // distances to the blast hold.
        body->setUseGravity(false);
    }
    engine::Node* blast = scanner_->node();
    frame();
    frame();
    ASSERT_EQ(scanner_->DamageReceiversInRange().size(), 1u);
    EXPECT_EQ(scanner_->DamageReceiversInRange()[0].get(), first);

    // Switching the blast off ends its life and empties the list. It is moved while inactive, so
    // the receiver near the old place cannot be carried over to the new one.
    blast->setActive(false);
    frame();
    blast->setPosition({100, 0, 0});
    blast->setActive(true);
    frame();
    frame();
    ASSERT_EQ(scanner_->DamageReceiversInRange().size(), 1u);
    EXPECT_EQ(scanner_->DamageReceiversInRange()[0].get(), second);

    // A third life back at the first place finds the first receiver again.
    std::vector<DamageReceiver*> left;
    // The connection is declared after the vector it writes to, so it is cut before the vector is
    // destroyed at the end of the test.
    const engine::ScopedConnection listening =
        scanner_->onDamageReceiverUndetected.connect([&](DamageReceiver* r) { left.push_back(r); });
    blast->setActive(false);
    // The receiver is announced as lost during setActive(false) itself; no frame has to pass
    // before listeners know and the list is empty.
    EXPECT_EQ(left, (std::vector<DamageReceiver*>{second}));
    EXPECT_TRUE(scanner_->DamageReceiversInRange().empty());
    blast->setPosition({0, 0, 0});
    blast->setActive(true);
    frame();
    ASSERT_EQ(scanner_->DamageReceiversInRange().size(), 1u);
    EXPECT_EQ(scanner_->DamageReceiversInRange()[0].get(), first);
}

}  // namespace
}  // namespace Halden::Skirmish::testing
