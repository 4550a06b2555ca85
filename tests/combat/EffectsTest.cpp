/*
 * Checks the visible reactions to damage and healing: objects that switch on at health thresholds,
 * and hit spots on an energy shield. In the shield tests the pool's events reach the controller
 * through handlers bound by hand. The controller keeps each spot's local position and strength in
 * a slot and its colour in the material; the next frame copies the positions to the material and
 * fades the strengths. Slots are set up at start, so a frame must run before the first hit.
 */
#include <gtest/gtest.h>

#include <map>

#include "combat/Damageable.h"
#include "combat/DamageableEffects.h"
#include "combat/EnergyShieldController.h"
#include "engine/content/ReadContext.h"
#include "engine/core/Time.h"
#include "engine/render/scene/MeshRenderer.h"
#include "tests/combat/CombatFixture.h"

namespace Halden::Skirmish::testing {
namespace {

using EffectsTest = CombatFixture;

TEST_F(EffectsTest, VisualsSwitchOnBelowTheirThresholdAndStayOn) {
    engine::Node* n = root("Tank");
    auto* pool = n->addComponent<Damageable>();
    auto* effects = n->addComponent<DamageableEffects>();  // finds the pool on its object
    engine::Node* smoke = n->createChild("Smoke");
    engine::Node* fire = n->createChild("Fire");
    smoke->setActive(false);
    fire->setActive(false);
    // Each object is paired with the health fraction below which it switches on: with a pool of
    // 100, smoke below 50 and fire below 25.
    effects->damageEnabledObjects = {{engine::Ref<engine::Node>(smoke), 0.5f},
                                     {engine::Ref<engine::Node>(fire), 0.25f}};
    frame();
    pool->Damage(40, {}, nullptr, nullptr);  // 0.6
    EXPECT_FALSE(smoke->activeSelf());
    pool->Damage(20, {}, nullptr, nullptr);  // 0.4
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_FALSE(fire->activeSelf());
    pool->Heal(100, {}, nullptr, nullptr);
    // Health is full again, yet the smoke stays: switching goes one way.
    pool->Restore(true);
    EXPECT_TRUE(smoke->activeSelf());
    pool->Damage(80, {}, nullptr, nullptr);  // 0.2
    EXPECT_TRUE(fire->activeSelf());
}

class ShieldTest : public CombatFixture {
protected:
    ShieldTest() {
        engine::Node* n = root("Shield");
        // Moved off the origin so that world and local positions differ: a hit at z = 10 must be
        // stored with z = 0.
        n->setPosition({0, 0, 10});
        renderer_ = n->addComponent<engine::render::MeshRenderer>();
        shield_ = n->addComponent<EnergyShieldController>();
        shield_->mergeEffectDistance = 0.5f;
        pool_ = n->addComponent<Damageable>();
        // Connects pool and controller by hand, the link that the shield module's template makes
        // in content.
        pool_->onDamaged.add(shield_, &EnergyShieldController::OnDamaged);
        pool_->onHealed.add(shield_, &EnergyShieldController::OnHealed);
        frame();
    }
    glm::vec4 color(int slot) { return property("_EffectColor" + std::to_string(slot)); }
    glm::vec4 property(const std::string& name) const { return renderer_->material.GetColor(name); }
    /// How many slot positions the material has been given.
    std::size_t positionsWritten() const {
        // Counts properties by name prefix, so effect colours are left out.
        std::size_t n = 0;
        for (const auto& [name, value] : renderer_->material.colors)
            n += name.name().rfind("_EffectPosition", 0) == 0 ? 1 : 0;
        return n;
    }

    engine::render::MeshRenderer* renderer_ = nullptr;
    EnergyShieldController* shield_ = nullptr;
    Damageable* pool_ = nullptr;
};

TEST_F(ShieldTest, HitsTakeSlotsMergeNearbyAndBlendColours) {
    ASSERT_EQ(shield_->EnergyShieldMeshRenderer(), renderer_);
    ASSERT_EQ(shield_->effectPositions.size(), 10u);
    pool_->Damage(20, {1, 0, 10}, nullptr, nullptr);  // strength 2 in slot 0, local (1, 0, 0)
    EXPECT_EQ(shield_->effectPositions[0], glm::vec4(1, 0, 0, 2));
    EXPECT_EQ(color(0), shield_->damageEffectColor);

    // Only 0.2 from slot 0, within the merge distance of 0.5. The strengths add up to 2 + 1 = 3,
    // and the colours are mixed by their share of that sum, two thirds damage and one third heal.
    pool_->Heal(10, {1.2f, 0, 10}, nullptr, nullptr);  // strength 1, near slot 0: reinforces it
    const glm::vec4 blended =
        shield_->damageEffectColor * (2.0f / 3.0f) + shield_->healEffectColor * (1.0f / 3.0f);
    EXPECT_FLOAT_EQ(shield_->effectPositions[0].w, 3.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(color(0)[i], blended[i]);

    // More than 3 units from slot 0, so it cannot merge and takes slot 1 with strength 0.1 x 10 =
    // 1.
    pool_->Damage(10, {0, 3, 10}, nullptr, nullptr);  // far from slot 0: the first faded slot
    EXPECT_EQ(shield_->effectPositions[1], glm::vec4(0, 3, 0, 1));

    // Every slot lit and nothing near: the hit is dropped.
    for (auto& slot : shield_->effectPositions)
        slot.w = 1.0f;
    const auto before = shield_->effectPositions;
    pool_->Damage(10, {0, -5, 10}, nullptr, nullptr);
    EXPECT_EQ(shield_->effectPositions, before);
}

TEST_F(ShieldTest, EveryFrameWritesTheSlotsAndFadesThem) {
    shield_->effectFadeSpeed = 6.0f;
    pool_->Damage(20, {1, 0, 10}, nullptr, nullptr);
    frame();
    const float dt = engine::Time::deltaTime();
    EXPECT_EQ(property("_EffectPosition0"), glm::vec4(1, 0, 0, 2));  // written before the fade
    // All ten slots are written each frame, the unlit ones included.
    EXPECT_EQ(positionsWritten(), 10u);
    // The fade is a share of the current strength: with a step of 1/60 s and speed 6, a tenth is
    // lost and 2 becomes 1.8.
    EXPECT_FLOAT_EQ(shield_->effectPositions[0].w, 2.0f * (1.0f - 6.0f * dt));
}

TEST_F(ShieldTest, FewerSlotsThanTheMaterialHasAreSafe) {
    shield_->numEffectSlots = 3;
    shield_->onStart();  // as if it had started with three slots
    // Drops the ten positions written by the fixture's frame, so the count shows just the three
    // new ones.
    renderer_->material.colors.clear();
    shield_->UpdateEffects();
    EXPECT_EQ(positionsWritten(), 3u);
    shield_->SetEnergyShieldMeshRenderer(nullptr);
    // The hit is dropped before it touches a slot, so the strength stays at 0.
    pool_->Damage(10, {1, 0, 10}, nullptr, nullptr);  // no renderer: nothing
    EXPECT_EQ(shield_->effectPositions[0].w, 0.0f);
}

}  // namespace
}  // namespace Halden::Skirmish::testing
