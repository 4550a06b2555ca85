/*
 * Tests how a Health gathers Damageable pools from its own tree and from the modules its mounts
 * currently show, and what it does with that collection. A test builds its tree first and then
 * calls frame(), after which the collection is in place; mounting and unmounting changes it from
 * then on. Sums per type, default settings, destroy, reset and the relaying of collisions all work
 * on the collected pools, so a module that is parked takes no part.
 */
#include <gtest/gtest.h>

#include "engine/physics/scene/Collision.h"

#include "combat/DamageReceiver.h"
#include "combat/Damageable.h"
#include "combat/Health.h"
#include "combat/HealthType.h"
#include "combat/Vehicle.h"
#include "tests/combat/CombatFixture.h"

namespace Halden::Skirmish::testing {
namespace {

// Provides a mech whose root carries both a Vehicle and a Health but no pools. Each test adds the
// pools it needs before its first frame().
class HealthTest : public CombatFixture {
protected:
    HealthTest() {
        mech_ = root("Mech");
        mech_->addComponent<Vehicle>();
        health_ = mech_->addComponent<Health>();
    }
    // The fields are written directly, which leaves current health as it was. Restore(true) then
    // fills the pool to its new capacity; without it, a pool of 300 would not start with 300.
    Damageable* pool(engine::Node* on, HealthType* type, float capacity) {
        auto* d = on->addComponent<Damageable>();
        d->healthType = type;
        d->healthCapacity = capacity;
        d->startingHealth = capacity;
        d->Restore(true);
        return d;
    }

    // Types are told apart by address, so three default-constructed objects are enough to act as
    // three different kinds.
    HealthType armor_, shield_, fuel_;
    engine::Node* mech_ = nullptr;
    Health* health_ = nullptr;
};

// Armor adds up to 100 + 300 = 400 at most and 50 + 0 = 50 at present. The expected fractions
// divide by the maximum plus 0.00001, and a type without pools yields 0 instead of failing on 0 /
// 0.
TEST_F(HealthTest, SumsAndFractionsPerType) {
    Damageable* hull = pool(mech_, &armor_, 100);
    Damageable* legs = pool(mech_->createChild("Legs"), &armor_, 300);
    Damageable* bubble = pool(mech_->createChild("Bubble"), &shield_, 100);
    frame();
    hull->Damage(50, {}, nullptr, nullptr);
    legs->Damage(300, {}, nullptr, nullptr);  // destroyed: counts with 0 current health
    bubble->Damage(50, {}, nullptr, nullptr);
    bubble->startingHealth = 50;  // the pool's own fraction uses it; the per-type fraction does not

    EXPECT_FLOAT_EQ(health_->GetMaxHealthByType(&armor_), 400.0f);
    EXPECT_FLOAT_EQ(health_->GetCurrentHealthByType(&armor_), 50.0f);
    EXPECT_FLOAT_EQ(health_->GetCurrentHealthFractionByType(&armor_), 50.0f / 400.00001f);
    EXPECT_FLOAT_EQ(bubble->CurrentHealthFraction(), 1.0f);
    EXPECT_FLOAT_EQ(health_->GetCurrentHealthFractionByType(&shield_), 50.0f / 100.00001f);
    EXPECT_FLOAT_EQ(health_->GetMaxHealthByType(&fuel_), 0.0f);
    EXPECT_FLOAT_EQ(health_->GetCurrentHealthFractionByType(&fuel_), 0.0f);
}

TEST_F(HealthTest, PoolsFollowTheModulesShownOnTheMounts) {
    pool(mech_, &armor_, 100);
    auto* mount = mech_->createChild("Mount")->addComponent<ModuleMount>();
    Module* shieldModule = makeModule("Shield", mount->node());
    pool(shieldModule->node(), &shield_, 30);
    Module* gunModule = makeModule("Gun", mount->node());
    // The pool sits on a child of the module's node, so this also proves that the search goes
    // below the module itself.
    pool(gunModule->node()->createChild("Barrel"), &armor_, 20);
    frame();
    EXPECT_EQ(health_->Damageables().size(), 2u);  // hull and the mounted shield, each once
    EXPECT_FLOAT_EQ(health_->GetMaxHealthByType(&armor_), 100.0f);
    EXPECT_FLOAT_EQ(health_->GetMaxHealthByType(&shield_), 30.0f);

    // Swaps Shield for Gun: the shield pool leaves and the barrel joins, so the count stays at 2
    // while armor becomes 100 + 20 = 120. Index -1 then shows no module, leaving the hull alone.
    mount->Cycle(true);
    EXPECT_EQ(health_->Damageables().size(), 2u);
    EXPECT_FLOAT_EQ(health_->GetMaxHealthByType(&armor_), 120.0f);
    EXPECT_FLOAT_EQ(health_->GetMaxHealthByType(&shield_), 0.0f);
    mount->MountModule(-1);
    EXPECT_EQ(health_->Damageables().size(), 1u);
}

TEST_F(HealthTest, AModuleWithItsOwnHealthContributesThatHealthsPools) {
    auto* mount = mech_->createChild("Mount")->addComponent<ModuleMount>();
    Module* pod = makeModule("Pod", mount->node());
    pod->node()->addComponent<Health>();
    pool(pod->node(), &fuel_, 10);
    // The own Health collects the active subtree: this spare tank, switched off, is not its pool.
    engine::Node* spare = pod->node()->createChild("Spare");
    pool(spare, &fuel_, 5);
    // Has to happen before frame(), when the pools are collected. If the spare were counted, the
    // fuel maximum would be 15 instead of 10.
    spare->setActive(false);
    frame();
    EXPECT_FLOAT_EQ(health_->GetMaxHealthByType(&fuel_), 10.0f);
    mount->MountModule(-1);
    EXPECT_FLOAT_EQ(health_->GetMaxHealthByType(&fuel_), 0.0f);
    EXPECT_TRUE(health_->Damageables().empty());
}

TEST_F(HealthTest, OverriddenDefaultsReachEveryCollectedPool) {
    // Set before frame() because the defaults are applied to a pool at the moment it is collected.
    // Changing a default afterwards affects only pools collected later.
    health_->overrideDamageableDefaultSettings = true;
    health_->defaultIsDamageable = false;
    health_->defaultIsHealable = false;
    Damageable* hull = pool(mech_, &armor_, 100);
    auto* mount = mech_->createChild("Mount")->addComponent<ModuleMount>();
    // Has no pool of its own; it takes the first place on the mount, so that B is parked until the
    // mount is cycled.
    makeModule("A", mount->node());
    Module* b = makeModule("B", mount->node());
    Damageable* bPool = pool(b->node(), &armor_, 10);
    frame();
    EXPECT_FALSE(hull->isDamageable);
    EXPECT_FALSE(hull->isHealable);
    EXPECT_TRUE(bPool->isDamageable);  // not collected yet: B is parked
    mount->Cycle(true);
    EXPECT_FALSE(bPool->isDamageable);
    EXPECT_FALSE(bPool->isHealable);

    health_->SetDefaultIsDamageable(true);  // does not touch collected pools
    EXPECT_FALSE(hull->isDamageable);
    // Unlike the default setters, these write straight to the pools held at this moment, which now
    // include B's.
    health_->SetDamageableAll(true);
    health_->SetHealableAll(true);
    EXPECT_TRUE(hull->isDamageable && hull->isHealable && bPool->isDamageable && bPool->isHealable);
}

TEST_F(HealthTest, DestroyAllAndResetHealth) {
    Damageable* a = pool(mech_, &armor_, 100);
    Damageable* b = pool(mech_->createChild("B"), &armor_, 50);
    frame();
    int destroyedEvents = 0, restoredEvents = 0;
    for (Damageable* d : {a, b}) {
        d->onDestroyed.connect([&] { ++destroyedEvents; });
        d->onRestored.connect([&] { ++restoredEvents; });
    }
    // Destroyed ahead of the others, so its event is already counted when DestroyAllDamageables
    // passes over it. The total is therefore 1 + 1 = 2, not 3.
    b->Destroy();
    health_->DestroyAllDamageables();
    EXPECT_TRUE(a->Destroyed() && b->Destroyed());
    EXPECT_EQ(destroyedEvents, 2);  // b only once
    // Destroying a pool leaves its health untouched, so it is emptied by hand to show that
    // ResetHealth refills as well as revives.
    a->currentHealth = 0;
    health_->ResetHealth();
    EXPECT_FALSE(a->Destroyed() || b->Destroyed());
    EXPECT_FLOAT_EQ(a->CurrentHealth(), 100.0f);
    EXPECT_FLOAT_EQ(b->CurrentHealth(), 50.0f);
    EXPECT_EQ(restoredEvents, 2);
}

// A listener that unmounts a module while every pool is destroyed or restored must not make
// the walk skip the pool that follows it.
TEST_F(HealthTest, DestroyAllAndResetReachEveryPoolWhenAListenerRemovesOne) {
    auto* mount = mech_->createChild("Mount")->addComponent<ModuleMount>();
    Module* pod = makeModule("Pod", mount->node());
    Damageable* podPool = pool(pod->node(), &fuel_, 10);
    Damageable* a = pool(mech_->createChild("A"), &armor_, 100);
    Damageable* b = pool(mech_->createChild("B"), &armor_, 50);
    frame();
    ASSERT_EQ(health_->Damageables().size(), 3u);
    ASSERT_EQ(health_->Damageables().front().get(), podPool);  // the mounted pod's pool is walked first
    // Unmounting here shrinks the collection from 3 to 2 while it is being walked. The next pool
    // moves into the vacated first place, where a walk that simply advanced its index would miss
    // it; that is why the order is asserted first.
    podPool->onDestroyed.connect([&] { mount->MountModule(-1); });
    health_->DestroyAllDamageables();
    EXPECT_TRUE(podPool->Destroyed());
    EXPECT_TRUE(a->Destroyed());
    EXPECT_TRUE(b->Destroyed());

    // Index 0 brings the pod back, so the restore pass starts with all three pools and faces the
    // same removal halfway through.
    mount->MountModule(0);
    ASSERT_EQ(health_->Damageables().size(), 3u);
    podPool->onRestored.connect([&] { mount->MountModule(-1); });
    health_->ResetHealth();
    EXPECT_FALSE(a->Destroyed() || b->Destroyed());
}

// The receivers sit on other nodes than the pools they point to, so damage has to travel from the
// touched collider to its receiver and on to that receiver's pool.
TEST_F(HealthTest, CollisionsOfTheBodyReachOnlyTheTouchedReceiversPool) {
    Damageable* hull = pool(mech_, &armor_, 100);
    Damageable* armPool = pool(mech_->createChild("ArmPool"), &armor_, 100);
    engine::Node* body = mech_->createChild("Body");
    auto* bodyCollider = sphere(body, 0.5f);
    body->addComponent<DamageReceiver>()->damageable = engine::Ref<Damageable>(hull);
    engine::Node* arm = mech_->createChild("Arm");
    sphere(arm, 0.5f);
    arm->addComponent<DamageReceiver>()->damageable = engine::Ref<Damageable>(armPool);
    frame();

    const engine::ContactPoint contacts[] = {
        {.point = {0, 1, 0}}, {.point = {0, 2, 0}}, {.point = {0, 3, 0}}};
    const engine::Collision collision{
        .thisCollider = bodyCollider, .relativeVelocity = {0, 10, 0}, .contacts = contacts};
    health_->OnCollisionEnter(collision);
    EXPECT_FLOAT_EQ(hull->CurrentHealth(), 25.0f);  // three hits of 10 x 2.5
    EXPECT_FLOAT_EQ(armPool->CurrentHealth(), 100.0f);

    // With handling switched off the same collision is ignored. Had it been relayed, another 75
    // would have destroyed the hull, which has 25 left.
    health_->handleCollisionEvents = false;
    health_->OnCollisionEnter(collision);
    EXPECT_FLOAT_EQ(hull->CurrentHealth(), 25.0f);
}

}  // namespace
}  // namespace Halden::Skirmish::testing
