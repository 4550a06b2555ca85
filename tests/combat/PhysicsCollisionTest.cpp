// Collision damage through the real physics layer: a body's Health relays its collisions to the
// receivers whose colliders touched, and their pools take relative speed times their factor.

#include <gtest/gtest.h>

#include <cmath>

#include "combat/CombatTypes.h"
#include "combat/DamageReceiver.h"
#include "combat/Damageable.h"
#include "combat/Health.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/testing/Harness.h"

namespace Halden::Skirmish {
namespace {

struct PhysicsCollision : ::testing::Test {
    engine::testing::Harness h;
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Drop"));

    PhysicsCollision() {
        registerCombatTypes();
        engine::Node* ground = scene.createRoot("Ground");
        ground->addComponent<engine::BoxCollider>()->setSize({40, 1, 40});
        ground->setPosition({0, -0.5f, 0});
    }

    Damageable* crate(const char* name, float x, float height) {
        engine::Node* n = scene.createRoot(name);
        n->setPosition({x, height, 0});
        n->addComponent<engine::Rigidbody>();
        n->addComponent<engine::BoxCollider>();
        auto* pool = n->addComponent<Damageable>();
        pool->healthCapacity = pool->startingHealth = pool->currentHealth = 1000.0f;
        auto* receiver = n->addComponent<DamageReceiver>();
        receiver->damageable = engine::Ref<Damageable>(pool);
        n->addComponent<Health>();
        return pool;
    }
};

TEST_F(PhysicsCollision, LandingHurtsInProportionToImpactSpeed) {
    Damageable* high = crate("High", -5.0f, 12.0f);
    Damageable* low = crate("Low", 5.0f, 2.0f);
    h.advance(3.0f);
    const float highLoss = 1000.0f - high->CurrentHealth();
    const float lowLoss = 1000.0f - low->CurrentHealth();
    // The impact speed of a free fall times the factor (2.5) for each of the four contact
    // points of a box landing flat. The fixed step lets the body fall a little past the
    // touching point, so the figures come out up to 3% above the continuous ones.
    const auto expectedLoss = [](float drop) { return 4.0f * 2.5f * std::sqrt(2.0f * 9.81f * drop); };
    EXPECT_NEAR(highLoss, expectedLoss(11.5f) * 1.015f, expectedLoss(11.5f) * 0.015f);  // 150 to 155
    EXPECT_NEAR(lowLoss, expectedLoss(1.5f) * 1.03f, expectedLoss(1.5f) * 0.03f);       // 54 to 58
    EXPECT_FALSE(high->Destroyed());

    // Resting on the ground deals nothing more: only entering a collision hurts.
    const float before = high->CurrentHealth();
    h.advance(1.0f);
    EXPECT_FLOAT_EQ(high->CurrentHealth(), before);
}

}  // namespace
}  // namespace Halden::Skirmish
