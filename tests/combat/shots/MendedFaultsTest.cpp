// Faults found in review of the damage path that shots rely on: each failed before its fix.

#include <gtest/gtest.h>

#include <cmath>

#include "ShotRange.h"
#include "combat/DamageReceiver.h"
#include "combat/Damageable.h"
#include "combat/HealthModifier.h"
#include "combat/Module.h"
#include "combat/ModuleMount.h"
#include "combat/Vehicle.h"

namespace Halden::Skirmish::testing {
namespace {

// Covers three edge cases in how damage finds its target: an effect distance of zero, a module
// that was inactive while its vehicle started, and a receiver bound to another pool at run time.
// Each test builds a small scene on the range, performs one action and reads back health, root or
// collider state. The helper here adds a pool that starts full, so expected health is simply
// capacity minus damage.
Damageable* pool(engine::Node* n, float hp = 100.0f) {
    auto* d = n->addComponent<Damageable>();
    d->healthCapacity = d->startingHealth = d->currentHealth = hp;
    return d;
}

TEST(MendedFaults, AZeroEffectDistanceGivesFiniteDamage) {
    ShotRange r;
    engine::Node* target = r.scene.createRoot("Target");
    target->setPosition({0, 0, 10});
    auto* box = target->addComponent<engine::BoxCollider>();
    Damageable* hp = pool(target);
    target->addComponent<DamageReceiver>()->SetDamageable(hp);
    auto* modifier = r.scene.createRoot("Gun")->addComponent<HealthModifier>();
    modifier->defaultDamageValue = 10.0f;
    // A falloff that divides by this distance would yield infinity or NaN. At zero the full 10
    // points must apply, leaving 90.
    modifier->maxEffectDistance = 0.0f;
    r.h.step();
    engine::RaycastHit hit;
    hit.collider = box;
    hit.point = {0, 0, 9.5f};
    // The hit is filled in by hand with just a collider and a point; damage must find its way from
    // that collider to the receiver on the same node.
    modifier->RaycastHitDamage(hit);
    EXPECT_TRUE(std::isfinite(hp->CurrentHealth()));
    EXPECT_FLOAT_EQ(hp->CurrentHealth(), 90.0f);
}

TEST(MendedFaults, ACandidateAuthoredInactiveGetsItsVehiclesRoot) {
    ShotRange r;
    engine::Node* mech = r.scene.createRoot("Mech");
    mech->setActive(false);
    mech->addComponent<Vehicle>();
    engine::Node* mountNode = mech->createChild("Shoulder");
    auto* mount = mountNode->addComponent<ModuleMount>();
    mount->mountFirstAvailableModuleAtStart = false;  // the candidate waits switched off
    engine::Node* spare = mountNode->createChild("SpareGun");
    spare->setActive(false);
    spare->addComponent<Module>();
    auto* muzzle = spare->createChild("Muzzle")->addComponent<HealthModifier>();
    mech->setActive(true);
    // The spare is still off during these frames, so its modifier must learn its root later, when
    // it is mounted.
    r.h.step(2);
    mount->MountModule(0);
    r.h.step(2);
    EXPECT_EQ(muzzle->RootTransform(), mech) << "its shots must not hurt its own vehicle";
}

TEST(MendedFaults, RebindingAReceiverBringsItsCollidersInLineWithTheNewPool) {
    ShotRange r;
    engine::Node* part = r.scene.createRoot("Part");
    auto* box = part->addComponent<engine::BoxCollider>();
    auto* receiver = part->addComponent<DamageReceiver>();
    receiver->colliders.emplace_back(box);
    Damageable* alive = pool(r.scene.createRoot("Alive"));
    Damageable* wrecked = pool(r.scene.createRoot("Wrecked"));
    r.h.step();
    // The pool is destroyed before it is bound, so the receiver cannot learn of it from an event
    // and has to check the pool's state while binding.
    wrecked->Destroy();
    receiver->SetDamageable(wrecked);
    EXPECT_FALSE(box->enabled()) << "a destroyed pool takes no hits";
    receiver->SetDamageable(alive);
    EXPECT_TRUE(box->enabled()) << "a living pool takes them again";
}

}  // namespace
}  // namespace Halden::Skirmish::testing
