/*
 * Breaks mechs assembled from real components and checks what follows for the walk, the wreck's
 * physics and the level. Damage to a leg reaches the motor through the destruction manager's
 * modifiers, while destroying the vehicle turns the body into a loose wreck at once and settles
 * the level about two and a half seconds later. Which outcome follows depends on the root's tag
 * and on the "Mode" entry in the current store. The store, the save data and the time scale are
 * shared by the whole process, so the fixture replaces or resets them around each test. Where an
 * outcome is checked, the game controller is made before the mech is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MechFixture.h"
#include "combat/Damageable.h"
#include "combat/Vehicle.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/store/Store.h"
#include "mechs/MechController.h"
#include "mission/destruction/MechDestructionManager.h"
#include "radar/Trackable.h"
#include "shell/ZN_GameController.h"
#include "shell/ZN_SaveData.h"

namespace Halden::Skirmish::testing {
namespace {

/// One mech with its parts, as `build` makes it.
struct Mech {
    // These are borrowed pointers into the mech's nodes. They dangle once the root node has been
    // destroyed.
    MechController* motor = nullptr;
    Radar::Trackable* trackable = nullptr;
    Vehicle* vehicle = nullptr;
    Damageable* legL = nullptr;
    Damageable* legR = nullptr;
    MechDestructionManager* manager = nullptr;
};

class DestructionTest : public MechFixture {
protected:
    DestructionTest() : store_(engine::Store::openInMemory()) {
        // The store in use is remembered before it is replaced, so that the destructor can put it
        // back.
        previous_ = engine::Store::current();
        engine::Store::setCurrent(store_.get());
    }
    ~DestructionTest() override {
        // This runs in the destructor's body, before the member store_ is destroyed, so the
        // current store never points at a freed one.
        engine::Store::setCurrent(previous_);
        // A lost level leaves the time scale at 0. Without this reset the next test's clock would
        // stand still.
        engine::Time::setTimeScale(1.0f);
        ZN_SaveData::Instance().CurrentLevel = 0;
    }

    /// A mech with two legs that slow it by 0.5 each, a radar signature, and its destruction
    /// manager filled the way authoring does.
    Mech build(const std::string& tag = "Untagged", const glm::vec3& at = glm::vec3(0.0f)) {
        Mech m;
        // The tag chooses the node's name here and is also set on the root below. The outcome
        // tests rely on it to tell the player's mech from an enemy.
        m.motor = mech<MechController>(at, tag == "Player" ? "PlayerMech" : "Enemy");
        engine::Node* root = m.motor->node();
        root->setTag(tag);
        root->setActive(false);  // as a scene load does: every field set before the create hooks
        root->addComponent<engine::anim::Animator>();
        m.trackable = root->addComponent<Radar::Trackable>();
        m.vehicle = root->addComponent<Vehicle>();
        m.legL = root->createChild("LegL")->addComponent<Damageable>();
        m.legR = root->createChild("LegR")->addComponent<Damageable>();
        m.manager = root->addComponent<MechDestructionManager>();
        // Each value is the share of the walk lost with that leg: 1 - 0.5 = 0.5 after one, and 0
        // after both.
        m.manager->damageableMovementModifiers = {{engine::Ref<Damageable>(m.legL), 0.5f},
                                                  {engine::Ref<Damageable>(m.legR), 0.5f}};
        root->setActive(true);
        frames(1);
        return m;
    }

    /// A gameplay controller with the panels the outcome touches and one level paying 10 coins.
    ZN_GameController* controller() {
        engine::Node* n = node("GameController", glm::vec3(0.0f));
        // The controller stays inactive until its panels and levels are filled in, for the same
        // reason as the mech in build().
        n->setActive(false);
        auto* c = n->addComponent<ZN_GameController>();
        // Each panel begins hidden, so one that is shown later was shown by the outcome. Panels
        // are children of the controller's node and go when it is destroyed.
        auto panel = [&](const char* name) {
            engine::Node* p = node(name, glm::vec3(0.0f), n);
            p->setActive(false);
            return engine::Ref<engine::Node>(p);
        };
        c->Game_Elements.levelFailedText = panel("LevelFailedText");
        c->Game_Elements.levelCompleteText = panel("LevelCompleteText");
        c->Game_Elements.LevelComplete = panel("LevelComplete");
        c->fail_panel = panel("FailPanel");
        Level_Data level;
        level.isRewardBase = true;
        level.coinReward = 10;
        c->levels = {level};
        c->playableLevels = 1;
        // Index 0 selects the one level in the list. The save data is a singleton, so an index
        // left by earlier code would otherwise carry over.
        ZN_SaveData::Instance().CurrentLevel = 0;
        n->setActive(true);
        frames(1);
        return c;
    }
    // An empty reference counts as hidden. Only the node's own flag is read, so a hidden parent
    // makes no difference.
    static bool shown(const engine::Ref<engine::Node>& n) { return n && n->activeSelf(); }

    std::unique_ptr<engine::Store> store_;
    engine::Store* previous_ = nullptr;
};

TEST_F(DestructionTest, EachLostLegTakesItsShareOffTheWalk) {
    Mech m = build();
    EXPECT_FLOAT_EQ(m.manager->currentMovementModifier, 1.0f);
    // The ASSERT after this hit confirms that 1000 was enough to destroy the leg, without which
    // the modifier checks would mean nothing.
    m.legL->Damage(1000.0f, glm::vec3(0.0f), nullptr, nullptr);
    ASSERT_TRUE(m.legL->Destroyed());
    EXPECT_FLOAT_EQ(m.motor->movementModifier, 0.5f);
    // The walk really slows to half speed.
    m.motor->SetMovementInputs({0.0f, 0.0f, 1.0f});
    // A second of steady input gives the mech time to reach its speed. The tolerance is 2% of the
    // full walk speed, far from the half that separates a slowed mech from a whole one.
    seconds(1.0f);
    EXPECT_NEAR(horizontalSpeed(*m.motor), 0.5f * m.motor->WalkSpeed(), 0.02f * m.motor->WalkSpeed());
    // The second leg takes the remaining 0.5, leaving the mech unable to walk.
    m.legR->Damage(1000.0f, glm::vec3(0.0f), nullptr, nullptr);
    EXPECT_FLOAT_EQ(m.motor->movementModifier, 0.0f);
}

TEST_F(DestructionTest, ADestroyedMechBecomesAToppledWreck) {
    Mech m = build();
    engine::Node* root = m.motor->node();
    auto* capsule = root->getComponent<engine::CapsuleCollider>();
    // Each collider starts in the state opposite to the one expected after death: armour as a
    // trigger, hitbox enabled, wreck shape disabled. Every later check therefore proves a change.
    auto* armour = root->createChild("Armour")->addComponent<engine::BoxCollider>();
    armour->setIsTrigger(true);
    auto* hitbox = root->createChild("Hitbox")->addComponent<engine::SphereCollider>();
    auto* wreckShape = root->createChild("Wreck")->addComponent<engine::BoxCollider>();
    wreckShape->setEnabled(false);
    m.manager->bodyColliders.emplace_back(armour);
    m.manager->deathDisabledColliders.emplace_back(hitbox);
    m.manager->deathEnabledColliders.emplace_back(wreckShape);
    // The motor is switched off because it is listed here, like any other component named for
    // death.
    m.manager->deathDisabledComponents.emplace_back(m.motor);
    frames(1);

    // No frame runs until the torque check, so everything up to there has to be done inside
    // Destroy().
    m.vehicle->Destroy();
    EXPECT_TRUE(m.manager->destroyed);
    EXPECT_FALSE(m.trackable->Activated());
    EXPECT_FALSE(capsule->enabled());
    EXPECT_FALSE(root->getComponent<engine::anim::Animator>()->enabled());
    EXPECT_FALSE(m.motor->enabled());
    EXPECT_FALSE(armour->isTrigger());
    EXPECT_FALSE(hitbox->enabled());
    EXPECT_TRUE(wreckShape->enabled());
    engine::Rigidbody* body = m.motor->Rigidbody();
    EXPECT_TRUE(body->useGravity());
    // build() sets neither mass nor drag, so 20 and 2 are the manager's own defaults.
    EXPECT_FLOAT_EQ(body->mass(), 20.0f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 2.0f);
    // With no constraints left, the body is free to rotate; a frozen rotation would keep the wreck
    // upright.
    EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::None);
    // Added torque changes the angular velocity only when physics steps, hence the frame before
    // the check.
    frames(1);
    EXPECT_GT(body->angularVelocity().x, 0.0f);  // the once-added torque tips it about x
}

TEST_F(DestructionTest, AWreckIsPulledDownByItsDeathGravityEveryStep) {
    // Two wrecks in the air, one without extra gravity: the difference in their fall is the
    // extra force alone.
    Mech plain = build("Untagged", {0.0f, 50.0f, 0.0f});
    // The wrecks are 20 apart, so they cannot touch, and 50 up, so neither lands during the few
    // frames measured.
    Mech heavy = build("Untagged", {20.0f, 50.0f, 0.0f});
    plain.manager->deathGravity = 0.0f;
    heavy.manager->deathGravity = 40.0f;
    for (Mech* m : {&plain, &heavy})  // the motor's own fall handling off, as the robots list it
        m->manager->deathDisabledComponents.emplace_back(m->motor);
    store_->setInt("Mode", 3);  // no outcome sequences
    plain.vehicle->Destroy();
    heavy.vehicle->Destroy();
    // One frame passes before the start speeds are read, so both falls are measured from wrecks
    // that are already loose.
    frames(1);
    const float plainStart = plain.motor->Rigidbody()->velocity().y;
    const float heavyStart = heavy.motor->Rigidbody()->velocity().y;
    frames(10);
    const float plainGain = plainStart - plain.motor->Rigidbody()->velocity().y;
    const float heavyGain = heavyStart - heavy.motor->Rigidbody()->velocity().y;
    // Ten steps of 0.02 s at 9.81 give about 1.96 m/s.
    EXPECT_NEAR(plainGain, 9.81f * 10 * kStep, 0.01f);  // gravity alone
    // 40 N on 20 kg for 10 steps of 0.02 s: 0.4 m/s more.
    EXPECT_NEAR(heavyGain - plainGain, 40.0f / 20.0f * 10 * kStep, 0.01f);
}

TEST_F(DestructionTest, AMechWithoutARadarSignatureIsDestroyedWithoutError) {
    Mech m = build();
    // Only the manager's reference is cleared, after build() has activated the mech, so Destroy()
    // has to cope with finding it empty.
    m.manager->trackable = {};
    m.vehicle->Destroy();
    EXPECT_TRUE(m.manager->destroyed);
}

TEST_F(DestructionTest, TheOutcomeFollowsTheModeAndWhoseMechWasLost) {
    struct Case {
        int mode;  // -1: never chosen
        bool player;
        ZN_GameController::Outcome outcome;
        // The expected "Onetime" entry. The check reads it with a default of 0, so 0 also covers
        // an entry that was never written.
        int onetime;
    };
    using O = ZN_GameController::Outcome;
    // Mode 3 stands apart for an enemy's loss: the level stays in play and "Onetime" becomes 1.
    // The player's loss fails the level in each mode listed.
    const Case cases[] = {
        {-1, false, O::Completed, 0}, {1, false, O::Completed, 0}, {4, false, O::Completed, 0},
        {3, false, O::Playing, 1},    {-1, true, O::Failed, 0},    {1, true, O::Failed, 0},
        {3, true, O::Failed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.player ? " player" : " enemy"));
        // The store outlives each pass of the loop, so a "Mode" or "Onetime" left by the case
        // before would decide this one.
        store_->removeAll();
        // For -1 the entry stays absent, which tests the default instead of a stored value.
        if (c.mode >= 0) store_->setInt("Mode", c.mode);
        ZN_GameController* gc = controller();
        Mech m = build(c.player ? "Player" : "Untagged");
        m.vehicle->Destroy();
        seconds(2.6f);
        EXPECT_EQ(gc->outcome(), c.outcome);
        EXPECT_EQ(store_->getInt("Onetime", 0), c.onetime);
        // Either sign of victory counts, the text or the panel; a failed or running level must
        // show neither.
        EXPECT_EQ(shown(gc->Game_Elements.levelCompleteText) || shown(gc->Game_Elements.LevelComplete),
                  c.outcome == O::Completed);
        EXPECT_EQ(shown(gc->fail_panel), c.outcome == O::Failed);
        // After a failure the time scale is 0. It has to be restored before the frame below and
        // the next case's wait.
        engine::Time::setTimeScale(1.0f);
        gc->node()->destroy();
        m.motor->node()->destroy();
        frames(1);
    }
}

TEST_F(DestructionTest, ADestroyedEnemyCompletesTheLevelTwoAndAHalfSecondsLater) {
    ZN_GameController* gc = controller();
    Mech enemy = build();
    enemy.vehicle->Destroy();
    // The checks sit on either side of the 2.5 s wait, at 2.4 s and 2.6 s. The coins must arrive
    // with the outcome and not with the kill.
    seconds(2.4f);
    EXPECT_EQ(gc->outcome(), ZN_GameController::Outcome::Playing);
    EXPECT_FALSE(shown(gc->Game_Elements.levelCompleteText));
    EXPECT_EQ(ZN_SaveData::Instance().Coins(), 0);
    seconds(0.2f);
    EXPECT_EQ(gc->outcome(), ZN_GameController::Outcome::Completed);
    EXPECT_TRUE(shown(gc->Game_Elements.levelCompleteText));
    EXPECT_EQ(ZN_SaveData::Instance().Coins(), 10);
}

TEST_F(DestructionTest, ThePlayersLossShowsTheBannerAtOnceAndTheFailPanelLater) {
    ZN_GameController* gc = controller();
    Mech player = build("Player");
    player.vehicle->Destroy();
    // Checked with no frame in between: the banner appears within the Destroy() call.
    EXPECT_TRUE(shown(gc->Game_Elements.levelFailedText));
    seconds(2.4f);
    EXPECT_FALSE(shown(gc->fail_panel));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // Past 2.5 s the panel takes the banner's place and time is frozen.
    seconds(0.2f);
    EXPECT_TRUE(shown(gc->fail_panel));
    EXPECT_FALSE(shown(gc->Game_Elements.levelFailedText));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(DestructionTest, TheFirstOutcomeWinsAndALevelPaysOnce) {
    // The player's mech goes first: the enemy lost half a second later cannot win the level.
    ZN_GameController* gc = controller();
    Mech player = build("Player");
    Mech enemy = build("Untagged", {20.0f, 0.0f, 0.0f});
    player.vehicle->Destroy();
    seconds(0.5f);
    enemy.vehicle->Destroy();
    seconds(2.4f);  // the enemy's wait ends while time still runs
    EXPECT_EQ(gc->outcome(), ZN_GameController::Outcome::Failed);
    EXPECT_FALSE(shown(gc->Game_Elements.levelCompleteText));
    EXPECT_TRUE(shown(gc->fail_panel));
    EXPECT_EQ(ZN_SaveData::Instance().Coins(), 0);

    // Two enemies lost together complete the level once: one reward, one unlock.
    engine::Time::setTimeScale(1.0f);
    gc->node()->destroy();
    frames(1);
    gc = controller();
    // A known starting level makes the unlock countable: one unlock gives 2, a second would give
    // 3.
    store_->setInt("Level", 1);
    Mech first = build("Untagged", {40.0f, 0.0f, 0.0f});
    Mech second = build("Untagged", {60.0f, 0.0f, 0.0f});
    // Both are lost in the same frame, so both waits are pending together. Only one may count: the
    // total must be 10 coins and not 20.
    first.vehicle->Destroy();
    second.vehicle->Destroy();
    seconds(2.6f);
    EXPECT_EQ(gc->outcome(), ZN_GameController::Outcome::Completed);
    EXPECT_EQ(ZN_SaveData::Instance().Coins(), 10);
    EXPECT_EQ(ZN_SaveData::Instance().Level(), 2);
}

}  // namespace
}  // namespace Halden::Skirmish::testing
