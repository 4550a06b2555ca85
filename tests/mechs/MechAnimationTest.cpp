/*
 * Checks the link between a mech's movement and its leg animation in both directions: speed,
 * touch-down and jumps set animator parameters, and a landing in turn holds the mech or blocks its
 * input. Most cases run MechControllerAnimated with a small leg state machine; the last one puts a
 * separate animation component on a plain character controller. Footstep turns are tested twice,
 * once as a free function fed with foot heights and once through a walking mech whose feet are
 * moved by hand. The cockpit's curve animation runs on its own, without a mech.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MechFixture.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Time.h"
#include "mechs/CurveAnimationsController.h"
#include "mechs/LocomotionValues.h"
#include "mechs/MechControllerAnimated.h"
#include "mechs/RigidbodyCharacterAnimations.h"

namespace Halden::Skirmish::testing {
namespace {

/// Leg state machine with the parameters the mech components set; any state falls into
/// "Landing" on "Landed" and returns to "Idle" after it.
engine::anim::ControllerPtr legController() {
    // The landing clip keeps y at 0, so entering the state changes no pose and tests can go by the
    // state name alone. "Jump" is declared but no transition uses it, so once set it stays set
    // until a test resets it.
    const auto json = nlohmann::json::parse(R"({
        "parameters": [{"name": "Forward", "type": "Float"}, {"name": "Turn", "type": "Float"},
                       {"name": "Grounded", "type": "Bool"}, {"name": "Landed", "type": "Trigger"},
                       {"name": "Jump", "type": "Trigger"}],
        "clips": [{"name": "Land", "loop": false, "tracks": [{"path": "", "position": {"y": [[0, 0], [0.5, 0]]}}]}],
        "states": [{"name": "Idle"},
                   {"name": "Landing", "clip": "Land", "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]}],
        "anyStateTransitions": [{"to": "Landing", "conditions": [{"parameter": "Landed"}]}]})");
    std::vector<std::string> errors;
    auto controller = engine::anim::AnimatorController::fromJson(json, errors);
    // Parse errors are reported without stopping the test, and the controller is returned either
    // way.
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    return controller;
}

class MechAnimationTest : public MechFixture {
protected:
    MechAnimationTest() { engine::anim::registerAnimTypes(); }

    // The legs are created after the mech, so the animator is handed to it explicitly. animator_
    // refers to the most recent mech only; a loop that makes several has to read it before the
    // next call.
    MechControllerAnimated* animatedMech(const glm::vec3& position) {
        auto* m = mech<MechControllerAnimated>(position);
        engine::Node* legs = node("Legs", glm::vec3(0.0f), m->node());
        animator_ = legs->addComponent<engine::anim::Animator>();
        animator_->setController(legController());
        m->animatorController = animator_;
        return m;
    }

    engine::anim::Animator* animator_ = nullptr;
};

// Walking settles at half the scale and running at 1. Reversing refuses to run, so it gives the
// walking value with a minus sign although run was requested. Each case gets its own mech in a
// lane 20 units further along x, because the earlier ones stay in the scene.
TEST_F(MechAnimationTest, ForwardValueFollowsSpeedAndDirection) {
    struct Case {
        const char* name;
        glm::vec3 inputs;
        bool run;
        bool reverse;
        float forward;
    };
    const std::vector<Case> cases{{"standing", {0, 0, 0}, false, false, 0.0f},
                                  {"walking", {0, 0, 1}, false, false, 0.5f},
                                  {"running", {0, 0, 1}, true, false, 1.0f},
                                  {"reversing, run refused", {0, 0, -1}, true, true, -0.5f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* m = animatedMech({x, 0.0f, 0.0f});
        x += 20.0f;
        m->SetReversing(c.reverse);
        m->SetRunning(c.run);
        m->SetMovementInputs(c.inputs);
        // Long enough for the speed to build up and the value to settle before it is read.
        seconds(1.5f);
        EXPECT_NEAR(m->forwardValue, c.forward, 0.01f);
        EXPECT_NEAR(animator_->getFloat("Forward"), c.forward, 0.01f);
    }
}

TEST_F(MechAnimationTest, InTheAirForwardDecaysByAQuarterPerFrameAndTurnIsZero) {
    auto* m = animatedMech({0.0f, 0.0f, 0.0f});
    m->SetMovementInputs({0.0f, 0.0f, 1.0f});
    m->SetRotationInputs({0.0f, 1.0f, 0.0f});
    seconds(1.0f);
    EXPECT_NEAR(animator_->getFloat("Turn"), 1.0f, 1e-6f);
    m->Jump();
    // Read after Jump but before a frame passes, so it is the value the decay starts from. From
    // 0.5 it would go to 0.375 and then 0.28125.
    const float before = m->forwardValue;
    frames(1);
    EXPECT_NEAR(m->forwardValue, before * 0.75f, 1e-5f);
    frames(1);
    EXPECT_NEAR(m->forwardValue, before * 0.75f * 0.75f, 1e-5f);
    // The turn input is still held at 1, so the zero comes from being in the air and not from the
    // input.
    EXPECT_FLOAT_EQ(animator_->getFloat("Turn"), 0.0f);
    EXPECT_FALSE(animator_->getBool("Grounded"));
}

// The two fall speeds lie on either side of the limit for a hard landing. While landed is false
// the mech neither moves nor jumps, although forward input is held throughout; the soft landing
// walks on at once.
TEST_F(MechAnimationTest, HardLandingHoldsTheMechForTheLandingTimeSoftOneDoesNot) {
    struct Case {
        float fallSpeed;
        bool hold;
    };
    const std::vector<Case> cases{{0.5f, false}, {2.0f, true}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fallSpeed);
        auto* m = animatedMech({x, 0.5f, 0.0f});
        x += 20.0f;
        // The stored vertical velocity of the last airborne step decides.
        m->velocity = glm::vec3(0.0f, -c.fallSpeed, 0.0f);
        m->SetMovementInputs({0.0f, 0.0f, 1.0f});
        // A single frame has to bring the touch-down, since further airborne steps would change
        // the fall speed set above.
        frames(1);
        ASSERT_TRUE(m->Grounded());
        EXPECT_EQ(!m->landed, c.hold);
        EXPECT_EQ(animator_->currentStateIs("Landing"), c.hold);  // "Landed" taken at once
        EXPECT_EQ(m->CanJump(), !c.hold);
        seconds(0.5f);
        if (c.hold) {
            EXPECT_LT(horizontalSpeed(*m), 1e-4f);  // held in place
            m->Jump();
            EXPECT_FALSE(m->Jumping());
        } else {
            EXPECT_GT(horizontalSpeed(*m), 10.0f);
        }
        // By now 1.1 s have passed since the touch-down. The hold was still on at about 0.5 s and
        // has to be over here.
        seconds(0.6f);
        EXPECT_TRUE(m->landed);
        EXPECT_TRUE(m->CanJump());
    }
}

TEST_F(MechAnimationTest, JumpInTheAirSetsTheTriggerAgainButDoesNotJump) {
    auto* m = animatedMech({0.0f, 0.0f, 0.0f});
    frames(2);
    m->Jump();
    EXPECT_TRUE(m->Jumping());
    // No transition uses up this trigger, so it is cleared by hand. Otherwise the check after the
    // second jump would pass on the first jump's trigger.
    animator_->resetTrigger("Jump");
    frames(3);
    // Taken just before the second call: the vertical speed must keep falling in the next frame,
    // where a real jump would raise it.
    const float vy = m->Rigidbody()->velocity().y;
    m->Jump();
    EXPECT_TRUE(animator_->getBool("Jump"));
    frames(1);
    EXPECT_LT(m->Rigidbody()->velocity().y, vy);  // no second push
}

// A foot is up at 0.3 and down at 0. A sound needs a foot that has just come down and whose turn
// it is; the turn then passes to the other foot. The down flags and the turn are carried from call
// to call, so the order of the frames matters.
TEST(Footsteps, FeetSoundAlternatelyOncePerTouchDown) {
    struct Frame {
        float left;
        float right;
        bool sounds;
        FootTurn next;
    };
    struct Case {
        const char* name;
        FootTurn start;
        float strength;
        std::vector<Frame> frames;
    };
    // In the second case the left foot is due: the right one lands silently and leaves the turn
    // alone, then the left one sounds and passes it on. In the last case the strength of 0.01
    // counts as standing, so the left foot sounds although the right one was due.
    const std::vector<Case> cases{
        {"walking: left, right, left",
         FootTurn::Any,
         0.5f,
         {{0.0f, 0.3f, true, FootTurn::Right},
          {0.0f, 0.3f, false, FootTurn::Right},  // still down: no second sound
          {0.3f, 0.0f, true, FootTurn::Left},
          {0.0f, 0.3f, true, FootTurn::Right}}},
        {"out of turn: a right touch-down is silent",
         FootTurn::Left,
         0.5f,
         {{0.3f, 0.0f, false, FootTurn::Left},
          {0.3f, 0.3f, false, FootTurn::Left},
          {0.0f, 0.3f, true, FootTurn::Right}}},
        {"the same foot twice in a row sounds once",
         FootTurn::Any,
         0.5f,
         {{0.0f, 0.3f, true, FootTurn::Right},
          {0.3f, 0.3f, false, FootTurn::Right},
          {0.0f, 0.3f, false, FootTurn::Right}}},
        {"standing still resets the turn", FootTurn::Right, 0.01f, {{0.0f, 0.3f, true, FootTurn::Right}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool left = false;
        bool right = false;
        FootTurn next = c.start;
        stepFootsteps(left, right, next, 0.3f, 0.3f, 0.0f, c.strength, true);  // both up
        // The priming call with both feet up may change the turn, as it does when standing still,
        // so the case's own start value is put back.
        next = c.start;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            EXPECT_EQ(stepFootsteps(left, right, next, f.left, f.right, 0.0f, c.strength, true), f.sounds)
                << i;
            EXPECT_EQ(next, f.next) << i;
        }
    }
}

// The mech walks for a second with both feet raised, so it is no longer standing still and the
// first drop counts as a touch-down. Even frames plant the left foot, after which the right one is
// due, and odd frames the reverse.
TEST_F(MechAnimationTest, WalkingLegsPlantFeetAlternately) {
    auto* m = animatedMech({0.0f, 0.0f, 0.0f});
    engine::Node* left = node("FootL", {-1.0f, 0.3f, 0.0f}, m->node());
    engine::Node* right = node("FootR", {1.0f, 0.3f, 0.0f}, m->node());
    m->leftFoot = left;
    m->rightFoot = right;
    m->SetMovementInputs({0.0f, 0.0f, 1.0f});
    seconds(1.0f);
    std::vector<FootTurn> turns;
    for (int i = 0; i < 8; ++i) {
        // A stride: each foot comes down in turn.
        left->setLocalPosition({-1.0f, i % 2 == 0 ? 0.0f : 0.3f, 0.0f});
        right->setLocalPosition({1.0f, i % 2 == 1 ? 0.0f : 0.3f, 0.0f});
        frames(1);
        turns.push_back(m->nextFoot);
    }
    for (std::size_t i = 0; i < turns.size(); ++i)
        EXPECT_EQ(turns[i], i % 2 == 0 ? FootTurn::Right : FootTurn::Left) << i;
}

TEST_F(MechAnimationTest, OneShotCurveAnimationLastsOneSecondEndingAtTheShotTime) {
    engine::Node* cockpit = node("Cockpit", {0.0f, 5.0f, 0.0f});
    auto* jolt = cockpit->addComponent<CurveAnimationsController>();
    CurveAnimation drop;
    drop.animatedTransform = cockpit;
    drop.startPosition = {0.0f, 5.0f, 0.0f};
    drop.endPosition = {0.0f, 4.0f, 0.0f};
    // A straight line from 0 to 1 makes the height easy to follow: y = 5 - phase.
    drop.curve = engine::anim::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    jolt->curveAnimations.push_back(drop);
    // The shot time chooses the pose in which the animation ends, not how long it runs.
    jolt->animationShotTime = 0.5f;
    frames(1);
    jolt->PlayOneShot();
    seconds(0.5f);
    EXPECT_TRUE(jolt->animating);
    EXPECT_NEAR(cockpit->localPosition().y, 4.5f, 0.03f);  // halfway along the curve
    // Together with the first half second this makes 1.1 s, just past the one-second length.
    seconds(0.6f);
    EXPECT_FALSE(jolt->animating);
    // Final pose at position 0.5 with frequency 1: phase 0.5.
    EXPECT_NEAR(cockpit->localPosition().y, 4.5f, 1e-4f);
    jolt->ResetAnimations();
    EXPECT_NEAR(cockpit->localPosition().y, 5.0f, 1e-5f);
}

// The component is given no animator; the legs already stand beneath the motor's node when it is
// added. Input must be off for as long as the landing state is current and come back on when the
// state machine returns to idle.
TEST_F(MechAnimationTest, InputIsBlockedWhileTheLandingStatePlays) {
    auto* motor = mech<RigidbodyCharacterController>({0.0f, 0.0f, 0.0f});
    engine::Node* legs = node("Legs", glm::vec3(0.0f), motor->node());
    auto* animator = legs->addComponent<engine::anim::Animator>();
    animator->setController(legController());
    auto* animations = motor->node()->addComponent<RigidbodyCharacterAnimations>();
    ASSERT_EQ(animations->animatorStateSettings.size(), 1u);  // filled by reset: "Landing", blocking
    frames(2);
    // The first step's touch-down is a landing too.
    EXPECT_TRUE(animator->currentStateIs("Landing"));
    EXPECT_FALSE(motor->inputEnabled);
    seconds(1.0f);
    EXPECT_TRUE(motor->inputEnabled);
    // Fired directly on the animator while the mech stands on the ground, so the block has to come
    // from the current state and not from a real touch-down.
    animator->setTrigger("Landed");
    frames(2);
    ASSERT_TRUE(animator->currentStateIs("Landing"));
    EXPECT_FALSE(motor->inputEnabled);
    seconds(1.0f);
    ASSERT_TRUE(animator->currentStateIs("Idle"));
    EXPECT_TRUE(motor->inputEnabled);
}

}  // namespace
}  // namespace Halden::Skirmish::testing
