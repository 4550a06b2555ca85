#include <gtest/gtest.h>

#include "MechFixture.h"
#include "combat/Damageable.h"
#include "combat/Vehicle.h"
#include "engine/anim/Animator.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/store/Store.h"
#include "mechs/MechController.h"
#include "mission/destruction/MechDestructionManager.h"
#include "radar/Trackable.h"

namespace Halden::Skirmish::testing {
namespace {

class DestructionTest : public MechFixture {
protected:
    DestructionTest() : store_(engine::Store::openInMemory()) {
        previous_ = engine::Store::current();
        engine::Store::setCurrent(store_.get());
    }
    ~DestructionTest() override { engine::Store::setCurrent(previous_); }

    /// A mech with two legs that slow it by 0.5 each, a radar signature, and its destruction
    /// manager filled the way authoring does.
    MechDestructionManager* build(const std::string& tag = "Untagged") {
        motor_ = mech<MechController>({0.0f, 0.0f, 0.0f});
        engine::Node* root = motor_->node();
        root->setTag(tag);
        root->setActive(false);  // as a scene load does: every field set before the create hooks
        root->addComponent<engine::anim::Animator>();
        trackable_ = root->addComponent<Radar::Trackable>();
        vehicle_ = root->addComponent<Vehicle>();
        legL_ = root->createChild("LegL")->addComponent<Damageable>();
        legR_ = root->createChild("LegR")->addComponent<Damageable>();
        auto* manager = root->addComponent<MechDestructionManager>();
        manager->damageableMovementModifiers = {{engine::Ref<Damageable>(legL_), 0.5f},
                                                {engine::Ref<Damageable>(legR_), 0.5f}};
        root->setActive(true);
        frames(1);
        return manager;
    }

    std::unique_ptr<engine::Store> store_;
    engine::Store* previous_ = nullptr;
    MechController* motor_ = nullptr;
    Radar::Trackable* trackable_ = nullptr;
    Vehicle* vehicle_ = nullptr;
    Damageable* legL_ = nullptr;
    Damageable* legR_ = nullptr;
};

TEST_F(DestructionTest, EachLostLegTakesItsShareOffTheWalk) {
    MechDestructionManager* manager = build();
    EXPECT_FLOAT_EQ(manager->currentMovementModifier, 1.0f);
    legL_->Damage(1000.0f, glm::vec3(0.0f), nullptr, nullptr);
    ASSERT_TRUE(legL_->Destroyed());
    EXPECT_FLOAT_EQ(motor_->movementModifier, 0.5f);
    // The walk really slows to half speed.
    motor_->SetMovementInputs({0.0f, 0.0f, 1.0f});
    seconds(1.0f);
    EXPECT_NEAR(horizontalSpeed(*motor_), 0.5f * motor_->WalkSpeed(), 0.02f * motor_->WalkSpeed());
    legR_->Damage(1000.0f, glm::vec3(0.0f), nullptr, nullptr);
    EXPECT_FLOAT_EQ(motor_->movementModifier, 0.0f);
}

TEST_F(DestructionTest, ADestroyedMechBecomesAToppledWreck) {
    MechDestructionManager* manager = build();
    auto* capsule = motor_->node()->getComponent<engine::CapsuleCollider>();
    vehicle_->Destroy();
    EXPECT_TRUE(manager->destroyed);
    EXPECT_FALSE(trackable_->Activated());
    EXPECT_FALSE(capsule->enabled());
    EXPECT_FALSE(motor_->node()->getComponent<engine::anim::Animator>()->enabled());
    engine::Rigidbody* body = motor_->Rigidbody();
    EXPECT_TRUE(body->useGravity());
    EXPECT_FLOAT_EQ(body->mass(), 20.0f);
    EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::None);
}

TEST_F(DestructionTest, InModeThreeAnEnemyOnlySetsTheStoredFlag) {
    store_->setInt("Mode", 3);
    build();
    vehicle_->Destroy();
    EXPECT_EQ(store_->getInt("Onetime", 0), 1);
}

TEST_F(DestructionTest, AMechWithoutARadarSignatureIsDestroyedWithoutError) {
    MechDestructionManager* manager = build();
    manager->trackable = {};
    vehicle_->Destroy();
    EXPECT_TRUE(manager->destroyed);
}

}  // namespace
}  // namespace Halden::Skirmish::testing
