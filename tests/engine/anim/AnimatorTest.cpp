// Animator: transitions on each kind of condition, exit times, triggers, any-state transitions,
// blending, posing nodes from clips, clip events, speeds, time scale 0 and bad parameter names.

#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/AnimTypes.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace engine::anim {
namespace {

using testing::AnimFixture;

// Two states posing Hips at x = 0 (A, looping) and x = 2 (B, once), one second each, and a
// transition A -> B with the fields given; `extra` adds fields to state B.
std::string twoStates(const std::string& transition, const std::string& extra = "") {
    // Both arguments are pasted into the JSON as text. `transition` follows "to": "B" and its
    // comma, so it must hold at least one field and start without a comma. `extra` follows "clip":
    // "B" directly, so it must bring its own leading comma. B has no transitions unless `extra`
    // adds them, so a test that reaches B stays there.
    return R"({"parameters": [{"name": "Speed", "type": "Float"}, {"name": "Level", "type": "Int"},
                               {"name": "Grounded", "type": "Bool", "default": true},
                               {"name": "Jump", "type": "Trigger"}],
               "clips": [{"name": "A", "length": 1, "loop": true,
                          "tracks": [{"path": "Hips", "position": {"x": [[0, 0], [1, 0]]}}]},
                         {"name": "B", "length": 1,
                          "tracks": [{"path": "Hips", "position": {"x": [[0, 2], [1, 2]]}}]}],
               "states": [{"name": "A", "clip": "A", "transitions": [{"to": "B", )" +
           transition + R"(}]}, {"name": "B", "clip": "B")" + extra + "}]}";
}

class AnimatorTest : public AnimFixture {};

// Each case first sets a value that just misses the condition and expects A after one update, then
// sets one that meets it and expects B after the next. The transitions give no duration, so the
// switch is complete within the update that takes it.
TEST_F(AnimatorTest, EachConditionKindGatesItsTransition) {
    struct Case {
        const char* condition;
        std::function<void(Animator&)> fail;
        std::function<void(Animator&)> pass;
    };
    // The failing values for Greater and Less sit on the threshold itself, which shows that both
    // are strict: Speed 0.5 against 0.5 meets neither. The Jump case gives no mode, since a
    // trigger condition only asks whether the trigger is set.
    const Case cases[] = {
        {R"({"parameter": "Speed", "mode": "Greater", "threshold": 0.5})",
         [](Animator& a) { a.setFloat("Speed", 0.5f); }, [](Animator& a) { a.setFloat("Speed", 0.6f); }},
        {R"({"parameter": "Speed", "mode": "Less", "threshold": 0.5})",
         [](Animator& a) { a.setFloat("Speed", 0.5f); }, [](Animator& a) { a.setFloat("Speed", 0.4f); }},
        {R"({"parameter": "Level", "mode": "Equals", "threshold": 3})",
         [](Animator& a) { a.setInteger("Level", 2); }, [](Animator& a) { a.setInteger("Level", 3); }},
        {R"({"parameter": "Level", "mode": "NotEquals", "threshold": 0})",
         [](Animator& a) { a.setInteger("Level", 0); }, [](Animator& a) { a.setInteger("Level", -1); }},
        {R"({"parameter": "Level", "mode": "Greater", "threshold": 3})",
         [](Animator& a) { a.setInteger("Level", 3); }, [](Animator& a) { a.setInteger("Level", 4); }},
        {R"({"parameter": "Level", "mode": "Less", "threshold": 3})",
         [](Animator& a) { a.setInteger("Level", 3); }, [](Animator& a) { a.setInteger("Level", 2); }},
        {R"({"parameter": "Grounded", "mode": "If"})", [](Animator& a) { a.setBool("Grounded", false); },
         [](Animator& a) { a.setBool("Grounded", true); }},
        {R"({"parameter": "Grounded", "mode": "IfNot"})", [](Animator&) {},  // defaults to true
         [](Animator& a) { a.setBool("Grounded", false); }},
        {R"({"parameter": "Jump"})", [](Animator& a) { a.resetTrigger("Jump"); },
         [](Animator& a) { a.setTrigger("Jump"); }},
    };
    for (const auto& c : cases) {
        log::Capture capture;
        // A separate rig for each case keeps parameters and state from carrying over. It needs its
        // own Hips child because clip paths are resolved from the animator's node, and a missing
        // node would log a warning and break the check for none below.
        Node* rig = runtime_.activeScene()->createRoot("Rig");
        rig->createChild("Hips");
        auto* a = rig->addComponent<Animator>();
        a->setController(
            testing::controllerFrom(twoStates(std::string(R"("conditions": [)") + c.condition + "]")));
        c.fail(*a);
        a->advance(0.125f);
        EXPECT_TRUE(a->currentStateIs("A")) << c.condition;
        c.pass(*a);
        a->advance(0.125f);
        EXPECT_TRUE(a->currentStateIs("B")) << c.condition;
        EXPECT_EQ(a->currentStateName(), "B");
        EXPECT_EQ(capture.countAtLeast(log::Level::Warn), 0) << c.condition;
        rig->destroy();
        // destroy only marks the rig, and the flush removes it, so the next case starts without
        // the old one.
        runtime_.flushDestroys();
    }
}

TEST_F(AnimatorTest, AllConditionsOfATransitionMustHold) {
    Animator* a =
        animate(twoStates(R"("conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5},
                                                       {"parameter": "Grounded", "mode": "IfNot"}])"));
    // Speed 1 passes its test, but Grounded defaults to true and so fails IfNot: one condition out
    // of two must not be enough.
    a->setFloat("Speed", 1.0f);
    a->advance(0.125f);
    EXPECT_TRUE(a->currentStateIs("A"));
    a->setBool("Grounded", false);
    a->advance(0.125f);
    EXPECT_TRUE(a->currentStateIs("B"));
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
    // B gets a way back to A at the end of its clip, with no condition on Jump. That lets the test
    // return to A and see whether the trigger is still set.
    Animator* a = animate(twoStates(R"("conditions": [{"parameter": "Jump"}])",
                                    R"(, "transitions": [{"to": "A", "hasExitTime": true, "exitTime": 1}])"));
    a->setTrigger("Jump");
    // getBool on a trigger reads whether it is still pending, so it turns false once a transition
    // has used it up.
    EXPECT_TRUE(a->getBool("Jump"));
    a->advance(0.125f);
    EXPECT_TRUE(a->currentStateIs("B"));
    EXPECT_FALSE(a->getBool("Jump"));
    for (int i = 0; i < 8; ++i)
        a->advance(0.125f);  // B plays once, then back to A
    EXPECT_TRUE(a->currentStateIs("A"));
    // A full second in A gives a trigger that was not cleared eight chances to fire again.
    for (int i = 0; i < 8; ++i)
        a->advance(0.125f);
    EXPECT_TRUE(a->currentStateIs("A"));  // no second jump without a second trigger

    // A trigger set where nothing tests it waits for a transition that does.
    a->play("B");
    // B's only transition tests the exit time and not Jump, so the trigger stays pending through
    // the whole of B.
    a->setTrigger("Jump");
    for (int i = 0; i < 8; ++i)
        a->advance(0.125f);
    EXPECT_TRUE(a->currentStateIs("A"));
    // Jump is still set after the update that went from B to A, although A's transition was ready
    // for it. One update took one transition here, and the next update takes the jump.
    EXPECT_TRUE(a->getBool("Jump"));
    a->advance(0.125f);
    EXPECT_TRUE(a->currentStateIs("B"));
    // resetTrigger withdraws it.
    for (int i = 0; i < 8; ++i)
        a->advance(0.125f);
    a->setTrigger("Jump");
    a->resetTrigger("Jump");
    a->advance(0.125f);
    EXPECT_TRUE(a->currentStateIs("A"));
}

TEST_F(AnimatorTest, ExitTimeWaitsForThatPointOfTheState) {
    // A loops (1 s): with no conditions it leaves at half its first loop.
    Animator* a = animate(twoStates(R"("hasExitTime": true, "exitTime": 0.5)"));
    // Steps of 0.125 are exact in binary, so the sums meet the exit point without rounding: three
    // steps give 0.375, still short of 0.5, and the fourth lands on it and leaves.
    for (int i = 0; i < 3; ++i)
        a->advance(0.125f);
    EXPECT_TRUE(a->currentStateIs("A"));
    EXPECT_FLOAT_EQ(a->currentStateNormalizedTime(), 0.375f);
    a->advance(0.125f);
    EXPECT_TRUE(a->currentStateIs("B"));
}

TEST_F(AnimatorTest, ExitTimeBelowOneInALoopingStateReopensEveryLoop) {
    Animator* a = animate(twoStates(
        R"("hasExitTime": true, "exitTime": 0.75, "conditions": [{"parameter": "Grounded", "mode": "IfNot"}])"));
    // The first loop runs 0.25, 0.5, 0.75. The condition already holds at 0.5, but the transition
    // is taken only when the step reaches 0.75.
    a->advance(0.25f);
    a->setBool("Grounded", false);  // holds from 0.25, the exit point comes at 0.75
    a->advance(0.25f);
    EXPECT_TRUE(a->currentStateIs("A"));
    a->advance(0.25f);
    EXPECT_TRUE(a->currentStateIs("B"));

    // In the second loop: the condition comes true at 1.25, the transition waits for 1.75.
    a->play("A");
    a->setBool("Grounded", true);
    // This step passes 0.75 while Grounded is still true, so that exit point is lost. Making the
    // condition true afterwards must not use it late: at 1.5 the state is still A, and the step to
    // 1.75, the same point of the second loop, takes the transition.
    a->advance(1.25f);
    a->setBool("Grounded", false);
    a->advance(0.25f);
    EXPECT_TRUE(a->currentStateIs("A"));
    // Normalized time keeps counting over the loops, so halfway through the second loop reads 1.5
    // and not 0.5.
    EXPECT_FLOAT_EQ(a->currentStateNormalizedTime(), 1.5f);
    a->advance(0.25f);
    EXPECT_TRUE(a->currentStateIs("B"));

    // A step that jumps over the exit point across the loop's end still takes it.
    a->play("A", 0.5f);
    // Grounded is still false from above, so only the exit time decides. The step ends at 0.25
    // within the second loop, and a test of the end position alone would miss the 0.75 it passed
    // on the way.
    a->advance(0.75f);  // 0.5 -> 1.25 passes 0.75
    EXPECT_TRUE(a->currentStateIs("B"));
}

TEST_F(AnimatorTest, BlendMidwayMixesBothPoses) {
    // Both clips hold constant values, so each mixed result depends on the blend weight alone and
    // not on where either clip stands.
    Animator* a = animate(R"({"parameters": [{"name": "Go", "type": "Trigger"}],
        "clips": [{"name": "Low", "length": 1, "loop": true,
                   "tracks": [{"path": "Hips", "position": [[0, [0, 1, 0]], [1, [0, 1, 0]]],
                               "rotation": {"y": [[0, 0], [1, 0]]}, "scale": {"x": [[0, 1], [1, 1]]}}]},
                  {"name": "High", "length": 1, "loop": true,
                   "tracks": [{"path": "Hips", "position": [[0, [2, 1, 4]], [1, [2, 1, 4]]],
                               "rotation": {"y": [[0, 90], [1, 90]]}, "scale": {"x": [[0, 3], [1, 3]]}}]}],
        "states": [{"name": "Low", "clip": "Low",
                    "transitions": [{"to": "High", "duration": 1, "conditions": [{"parameter": "Go"}]}]},
                   {"name": "High", "clip": "High"}]})");
    a->setTrigger("Go");
    // The update that takes the transition only starts the blend, at weight 0. Its 0.125 s does
    // not count towards the duration, which is why the next 0.5 s gives a progress of exactly 0.5.
    a->advance(0.125f);
    EXPECT_TRUE(a->isInTransition());
    EXPECT_NEAR(hips_->localPosition().x, 0.0f, 1e-5f);  // the blend starts at the source pose
    a->advance(0.5f);
    EXPECT_TRUE(a->isInTransition());
    // The source stays the current state until the blend has finished; until then the destination
    // is reported as the next state.
    EXPECT_TRUE(a->currentStateIs("Low"));
    EXPECT_EQ(a->nextStateName(), "High");
    EXPECT_FLOAT_EQ(a->transitionProgress(), 0.5f);
    // At weight 0.5 each value lies halfway between the clips: x between 0 and 2 is 1, z between 0
    // and 4 is 2, and scale between 1 and 3 is 2.
    EXPECT_NEAR(hips_->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(hips_->localPosition().z, 2.0f, 1e-5f);
    EXPECT_NEAR(hips_->localScale().x, 2.0f, 1e-5f);
    const glm::quat halfway = quatFromEuler({0, 45, 0});
    // A quaternion and its negative stand for the same rotation, so the absolute dot product is
    // compared with 1 instead of comparing the components.
    EXPECT_NEAR(std::fabs(glm::dot(hips_->localRotation(), halfway)), 1.0f, 1e-5f);
    a->advance(0.5f);
    EXPECT_FALSE(a->isInTransition());
    EXPECT_TRUE(a->currentStateIs("High"));
    EXPECT_NEAR(hips_->localPosition().x, 2.0f, 1e-5f);
    // The destination played during the blend: it is one second into its clip now.
    EXPECT_NEAR(a->currentStateNormalizedTime(), 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryState) {
    // None of these states has a clip. They still keep time, and run as if one second long: two
    // steps of 0.25 s in Stagger give a normalized time of 0.5 below.
    const std::string json = R"({"parameters": [{"name": "Landed", "type": "Trigger"},
                                                {"name": "Hurt", "type": "Bool"}, {"name": "Hit", "type": "Trigger"}],
        "states": [{"name": "Idle", "transitions": [{"to": "Walk", "hasExitTime": true, "exitTime": 1}]},
                   {"name": "Walk"}, {"name": "Land"}, {"name": "Stagger"}],
        "anyStateTransitions": [{"to": "Land", "conditions": [{"parameter": "Landed"}]},
                                {"to": "Stagger", "conditions": [{"parameter": "Hurt", "mode": "If"}]},
                                {"to": "Stagger", "canTransitionToSelf": true, "conditions": [{"parameter": "Hit"}]}]})";
    Animator* a = animate(json);
    a->setTrigger("Landed");
    a->advance(0.125f);
    EXPECT_TRUE(a->currentStateIs("Land"));
    // The same transition must also work from a second state, and Walk has no transitions of its
    // own that could lead to Land.
    a->play("Walk");
    a->setTrigger("Landed");
    a->advance(0.125f);
    EXPECT_TRUE(a->currentStateIs("Land"));
    // Any-state transitions come before the state's own.
    a->play("Idle", 0.99f);
    // Idle's own exit is due in the same update, since 0.99 + 0.125 passes 1. Ending in Land and
    // not in Walk shows which list is tried first.
    a->setTrigger("Landed");
    a->advance(0.125f);
    EXPECT_TRUE(a->currentStateIs("Land"));

    // A condition that keeps holding does not restart the state it leads to...
    a->setBool("Hurt", true);
    // This step enters Stagger at time 0, and only the two after it move its clock. Hurt stays
    // true all along, so a restart on each update would leave the time at 0 instead of 0.5.
    a->advance(0.25f);
    EXPECT_TRUE(a->currentStateIs("Stagger"));
    a->advance(0.25f);
    a->advance(0.25f);
    EXPECT_FLOAT_EQ(a->currentStateNormalizedTime(), 0.5f);
    // ...unless the transition may lead to its own source.
    a->setTrigger("Hit");
    // The Hurt transition comes earlier in the list and still holds, but it is passed over because
    // its target is the current state. The Hit transition has canTransitionToSelf, so it is taken
    // and starts Stagger again from 0.
    a->advance(0.25f);
    EXPECT_TRUE(a->currentStateIs("Stagger"));
    EXPECT_FLOAT_EQ(a->currentStateNormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, ClipsPoseNodesByRelativePath) {
    // An empty path means the animator's own node, and a leading "./" changes nothing. A track may
    // key single axes or whole vectors; what it does not key keeps the node's own value.
    Animator* a = animate(R"({"clips": [{"name": "Pose", "length": 1, "loop": true, "tracks": [
            {"path": "", "position": {"y": [[0, 0], [1, 2]]}},
            {"path": "Hips/LegL", "rotation": {"x": [[0, 0], [1, 40]]}},
            {"path": "./Hips/LegR", "rotationQuaternion": {"x": [[0, 0], [1, 0]], "y": [[0, 0.7071068], [1, 0.7071068]],
                                                         "z": [[0, 0], [1, 0]], "w": [[0, 0.7071068], [1, 0.7071068]]}},
            {"path": "Hips", "scale": [[0, [1, 1, 1]], [1, [3, 3, 3]]]}]},
          {"name": "Other", "length": 1, "tracks": [{"path": "Cockpit", "position": {"z": [[0, 5]]}}]}],
        "states": [{"name": "Pose", "clip": "Pose"}, {"name": "Other", "clip": "Other"}]})");
    legL_->setLocalEulerAngles({0, 30, 0});  // its y stays: the clip keys only x
    // Set before the first update, this is the rest value that Cockpit must return to when the
    // playing state does not key it.
    cockpit_->setLocalPosition({0, 0, 1});
    a->advance(0.5f);
    EXPECT_NEAR(mech_->localPosition().y, 1.0f, 1e-5f);
    // Half of the 0 to 40 key range gives x = 20, and y = 30 comes from the node. The quaternion
    // track for LegR holds (0, 0.7071, 0, 0.7071), which is 90 degrees about y.
    EXPECT_NEAR(std::fabs(glm::dot(legL_->localRotation(), quatFromEuler({20, 30, 0}))), 1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(glm::dot(legR_->localRotation(), quatFromEuler({0, 90, 0}))), 1.0f, 1e-5f);
    EXPECT_NEAR(hips_->localScale().z, 2.0f, 1e-5f);
    EXPECT_NEAR(hips_->localPosition().y, 1.0f, 1e-5f);  // position of Hips is not keyed
    // Cockpit is keyed only by the other state: it rests where it was.
    EXPECT_NEAR(cockpit_->localPosition().z, 1.0f, 1e-5f);
    a->play("Other");
    a->advance(0.125f);
    EXPECT_NEAR(cockpit_->localPosition().z, 5.0f, 1e-5f);
    // Back in Pose, the nodes Other does not key are Pose's again and Cockpit rests.
    a->play("Pose", 0.25f);
    // A step of zero seconds applies the pose without moving the clock, so the values belong to
    // 0.25 exactly: Mech's y, keyed from 0 to 2, is 0.5. Cockpit goes back to 1 instead of keeping
    // the 5 that Other left there.
    a->advance(0.0f);
    EXPECT_NEAR(cockpit_->localPosition().z, 1.0f, 1e-5f);
    EXPECT_NEAR(mech_->localPosition().y, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, NodesNoClipKeysAreLeftToGameCode) {
    Animator* a = animate(twoStates(R"("conditions": [{"parameter": "Jump"}])"));
    // Neither A nor B keys LegL. The second write comes after the animator has already run, so the
    // value must not be put back to an earlier one on later frames.
    legL_->setLocalPosition({7, 7, 7});
    frames(3);
    legL_->setLocalPosition({8, 8, 8});
    frames(3);
    EXPECT_EQ(legL_->localPosition(), glm::vec3(8, 8, 8));
    EXPECT_TRUE(a->currentStateIs("A"));
}

TEST_F(AnimatorTest, UpdatesWithScaledFrameTimeAndStandsStillAtTimeScaleZero) {
    Animator* a = animate(twoStates(R"("conditions": [{"parameter": "Jump"}])"));
    frames(2);
    EXPECT_FLOAT_EQ(a->currentStateNormalizedTime(), 0.25f);
    Time::setTimeScale(0.0f);
    a->setTrigger("Jump");
    // With no time passing, the clock stands still and the pending trigger is not acted on either.
    // It is kept, and the first frame at scale 1 takes it.
    frames(4);
    EXPECT_FLOAT_EQ(a->currentStateNormalizedTime(), 0.25f);
    EXPECT_TRUE(a->currentStateIs("A"));
    EXPECT_NEAR(hips_->localPosition().x, 0.0f, 1e-6f);
    Time::setTimeScale(1.0f);
    frames(1);
    EXPECT_TRUE(a->currentStateIs("B"));

    // Half time scale, double animator speed: a full frame of clip time per frame.
    a->play("A");
    Time::setTimeScale(0.5f);
    a->speed = 2.0f;
    // Each frame advances the state by 0.125 * 0.5 * 2 = 0.125 s, so two frames give 0.25 in the
    // one-second clip.
    frames(2);
    EXPECT_FLOAT_EQ(a->currentStateNormalizedTime(), 0.25f);
    // The scale is set through a static call and not on this fixture's runtime, so the test puts
    // it back to 1 itself.
    Time::setTimeScale(1.0f);

    // A disabled animator does not run.
    a->setEnabled(false);
    frames(2);
    EXPECT_FLOAT_EQ(a->currentStateNormalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, StateSpeedAndSpeedParameterScalePlayback) {
    Animator* a = animate(R"({"parameters": [{"name": "Pace", "type": "Float", "default": 1}],
        "clips": [{"name": "Walk", "length": 2, "loop": true, "tracks": [{"path": "Hips", "position": {"x": [[0, 0], [2, 2]]}}]}],
        "states": [{"name": "Walk", "clip": "Walk", "speed": 0.5, "speedParameter": "Pace"}]})");
    a->advance(1.0f);
    // One second times the state's speed 0.5 and Pace 1 plays 0.5 s of a 2 s clip, which is 0.25.
    // The length stays 2, as it is the clip's own and is not scaled by speed.
    EXPECT_FLOAT_EQ(a->currentStateNormalizedTime(), 0.25f);
    EXPECT_FLOAT_EQ(a->currentStateLength(), 2.0f);
    a->setFloat("Pace", 3.0f);
    a->advance(1.0f);
    // With Pace 3 the next second plays 1.5 s more. That makes 2 s in all, so the time is 1, and
    // the looping pose is the one at 0 and not the last key's x = 2.
    EXPECT_FLOAT_EQ(a->currentStateNormalizedTime(), 1.0f);
    EXPECT_NEAR(hips_->localPosition().x, 0.0f, 1e-5f);  // looped back to the start
}

TEST_F(AnimatorTest, PlayJumpsAndItsPoseShowsEvenWhilePaused) {
    Animator* a = animate(twoStates(R"("conditions": [{"parameter": "Jump"}])"));
    frames(1);
    Time::setTimeScale(0.0f);
    // play takes effect in the call itself: state and time can be read back before a frame runs.
    // The pose follows on the next frame, even though the scale of 0 gives that frame no time.
    a->play("B", 0.5f);
    EXPECT_TRUE(a->currentStateIs("B"));
    EXPECT_FLOAT_EQ(a->currentStateNormalizedTime(), 0.5f);
    frames(1);
    EXPECT_NEAR(hips_->localPosition().x, 2.0f, 1e-5f);
    EXPECT_EQ(a->currentStateHash(), Animator::stateHash("B"));
    EXPECT_NE(Animator::stateHash("A"), Animator::stateHash("B"));
    Time::setTimeScale(1.0f);
}

TEST_F(AnimatorTest, CrossFadeBlendsIntoANamedState) {
    Animator* a = animate(twoStates(R"("conditions": [{"parameter": "Jump"}])"));
    a->crossFade("B", 0.5f);
    // The fade has begun before this update, so the whole step counts: 0.25 of 0.5 s is half, and
    // x is midway between 0 and 2. A transition taken inside an update would only have started
    // here.
    a->advance(0.25f);
    EXPECT_TRUE(a->isInTransition());
    EXPECT_NEAR(hips_->localPosition().x, 1.0f, 1e-5f);
    a->advance(0.25f);
    EXPECT_TRUE(a->currentStateIs("B"));
}

// Counts the clip events it receives through its reflected operations.
struct StepCounter : Component {
    int steps = 0;
    int lands = 0;
    void onStep() { ++steps; }
    void onLand() { ++lands; }
    // Clip events call operations by name, so these strings must match the "function" values in
    // the clips exactly.
    static void describe(Schema<StepCounter>& s) {
        s.operation("onStep", &StepCounter::onStep).operation("onLand", &StepCounter::onLand);
    }
};

TEST_F(AnimatorTest, ClipEventsCallOperationsOnTheNodesComponents) {
    TypeRegistry::instance().registerComponent<StepCounter>("StepCounter");
    auto* counter = mech_->addComponent<StepCounter>();
    Animator* a = animate(R"({"parameters": [{"name": "Land", "type": "Trigger"}],
        "clips": [{"name": "Walk", "length": 1, "loop": true, "tracks": [{"path": "Hips", "position": {"x": [[0, 0]]}}],
                   "events": [{"time": 0, "function": "onStep"}, {"time": 0.5, "function": "onStep"}]},
                  {"name": "Land", "length": 1, "tracks": [{"path": "Hips", "position": {"x": [[0, 0]]}}],
                   "events": [{"time": 0.25, "function": "onLand"}, {"time": 0.5, "function": "nobodyHome"}]}],
        "states": [{"name": "Walk", "clip": "Walk"}, {"name": "Land", "clip": "Land"}],
        "anyStateTransitions": [{"to": "Land", "conditions": [{"parameter": "Land"}]}]})");
    for (int i = 0; i < 16; ++i)
        a->advance(0.125f);  // two loops: events at 0, 0.5, 1, 1.5
    // An event at the very end of a step waits for the next one. After 2 s the events at 0, 0.5, 1
    // and 1.5 have fired, but not the one at 2, which is time 0 of the third loop.
    EXPECT_EQ(counter->steps, 4);
    a->advance(3.0f);  // one long step passes every event it spans
    // The step from 2 to 5 spans 2, 2.5, 3, 3.5, 4 and 4.5, so six more events join the first
    // four; the one at 5 is left for later.
    EXPECT_EQ(counter->steps, 10);

    // Capturing starts only now, so that the warning about the unknown function is counted for the
    // Land clip alone.
    log::Capture capture;
    a->setTrigger("Land");
    a->advance(0.125f);
    // Two seconds run well past the end of the one-second clip, which does not loop. Neither
    // onLand nor the warning for nobodyHome may come a second time.
    for (int i = 0; i < 16; ++i)
        a->advance(0.125f);  // a clip played once fires once
    EXPECT_EQ(counter->lands, 1);
    EXPECT_EQ(capture.count(
                  log::Level::Warn,
                  "Animator at /Mech: no enabled component here has an operation 'nobodyHome' for the event "
                  "of clip 'Land'"),
              1);
}

TEST_F(AnimatorTest, BadNamesWarnOncePerNameAndChangeNothing) {
    log::Capture capture;
    Animator* a = animate(twoStates(R"("conditions": [{"parameter": "Jump"}])"));
    // Two writes and a read use the same unknown name and share one warning. The read falls back
    // to 0, not to a value that was written.
    a->setFloat("Spd", 1.0f);
    a->setFloat("Spd", 2.0f);
    EXPECT_EQ(a->getFloat("Spd"), 0.0f);
    // A known name with the wrong type is refused as well: Grounded keeps its default of true.
    a->setFloat("Grounded", 1.0f);
    a->setTrigger("Speed");
    a->play("Fly");
    a->play("Fly");
    EXPECT_TRUE(a->getBool("Grounded"));
    // hasParameter asks without complaint. It adds no warning for a missing name, which the total
    // of four below depends on: Spd, Grounded, Speed and Fly.
    EXPECT_FALSE(a->hasParameter("Spd"));
    EXPECT_TRUE(a->hasParameter("Speed"));
    EXPECT_EQ(capture.count(log::Level::Warn, "Animator at /Mech: no parameter 'Spd'"), 1);
    EXPECT_EQ(
        capture.count(log::Level::Warn, "Animator at /Mech: parameter 'Grounded' is a Bool, not a Float"), 1);
    EXPECT_EQ(
        capture.count(log::Level::Warn, "Animator at /Mech: parameter 'Speed' is a Float, not a Trigger"), 1);
    EXPECT_EQ(capture.count(log::Level::Warn, "Animator at /Mech: no state 'Fly'"), 1);
    EXPECT_EQ(capture.countAtLeast(log::Level::Warn), 4);
    EXPECT_TRUE(a->currentStateIs("A"));

    // Without a controller nothing plays and every name is unknown, once.
    auto* bare = cockpit_->addComponent<Animator>();
    bare->setBool("Grounded", true);
    bare->setBool("Grounded", true);
    EXPECT_FALSE(bare->getBool("Grounded"));
    EXPECT_EQ(bare->currentStateName(), "");
    // With nothing playing, the state name reads as empty, yet asking for the empty name must
    // still be false, because there is no state to match.
    EXPECT_FALSE(bare->currentStateIs(""));
    frames(2);
    EXPECT_EQ(capture.count(log::Level::Warn,
                            "Animator at /Mech/Cockpit: no controller, so no parameter 'Grounded'"),
              1);
}

TEST_F(AnimatorTest, MissingAnimatedNodeWarnsOnceAndTheRestStillPlays) {
    log::Capture capture;
    Animator* a = animate(R"({"clips": [{"name": "C", "length": 1, "tracks": [
            {"path": "Tail", "position": {"x": [[0, 3]]}}, {"path": "Hips", "position": {"x": [[0, 3]]}}]}],
        "states": [{"name": "S", "clip": "C"}]})");
    frames(3);
    // The Tail track comes first in the clip, and failing to find its node must not stop the Hips
    // track after it. A curve with one key holds that value, here 3.
    EXPECT_NEAR(hips_->localPosition().x, 3.0f, 1e-6f);
    EXPECT_EQ(capture.count(log::Level::Warn, "Animator at /Mech: no node 'Tail' to animate"), 1);
    // A node destroyed later is skipped.
    hips_->destroy();
    runtime_.flushDestroys();
    // The animator was already driving Hips when the node was destroyed. These frames check that
    // it goes on without that node and stays in its state.
    frames(2);
    EXPECT_TRUE(a->currentStateIs("S"));
}

TEST_F(AnimatorTest, ControllersBuiltInCodeMustCompileToPlay) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters.push_back({"Go", AnimatorParameterType::Trigger});
    c->states.resize(2);
    c->states[0].name = "Idle";
    c->states[1].name = "Run";
    // The transition names its target and one condition that holds only the parameter name. Names
    // like these are plain text until compile has run.
    c->states[0].transitions.push_back({"Run", {{"Go"}}});
    log::Capture capture;
    auto* raw = mech_->addComponent<Animator>();
    raw->setController(c);
    raw->setTrigger("Go");
    // Assigning the controller, setting a trigger and updating all meet the uncompiled controller,
    // but the warning comes once.
    raw->advance(0.125f);
    EXPECT_EQ(raw->currentStateName(), "");
    EXPECT_EQ(capture.count(log::Level::Warn,
                            "Animator at /Mech: its controller was not compiled, so it plays nothing"),
              1);

    // compile returns its errors, so an empty result means success. It works on the shared object
    // itself, and the same controller then plays on a second animator.
    ASSERT_TRUE(c->compile().empty());
    auto* compiled = cockpit_->addComponent<Animator>();
    compiled->setController(c);
    compiled->setTrigger("Go");
    compiled->advance(0.125f);
    EXPECT_TRUE(compiled->currentStateIs("Run"));
}

TEST_F(AnimatorTest, ReadsBeforeTheFirstUpdateSeeDefaults) {
    auto* a = mech_->addComponent<Animator>();
    a->setController(testing::controllerFrom(twoStates(R"("conditions": [{"parameter": "Jump"}])")));
    // No update has run yet. The answers come from the controller alone: the first state, as no
    // default state is named, and each parameter's declared default.
    EXPECT_TRUE(a->currentStateIs("A"));
    EXPECT_TRUE(a->getBool("Grounded"));
    EXPECT_FALSE(a->isInTransition());
    EXPECT_EQ(a->currentStateNormalizedTime(), 0.0f);
}

}  // namespace
}  // namespace engine::anim
