// Controllers as content: checks of every name a controller uses (errors name their JSON
// path), animators in scene files with inline and file controllers, copies, and curve and
// gradient fields of components.

#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Gradient.h"
#include "engine/content/CodecJson.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Operations.h"
#include "engine/content/Schema.h"
#include "engine/core/Scene.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace engine::anim {
namespace {

using testing::controllerErrors;
using testing::TempContent;

// One state and one clip; `patch` is merged over it (JSON merge patch) to break one thing.
std::string brokenController(const std::string& patch) {
    // This controller is valid as it stands, so a failure after patching comes from the patch. It
    // has one parameter each of type Float, Bool and Int, because the cases check which condition
    // modes and thresholds each type accepts.
    Json base = Json::parse(R"({
        "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Grounded", "type": "Bool"},
                       {"name": "Level", "type": "Int"}],
        "clips": [{"name": "Walk", "length": 1, "tracks": [{"path": "Hips", "position": {"x": [[0, 0], [1, 1]]}}]}],
        "states": [{"name": "Walk", "clip": "Walk",
                    "transitions": [{"to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Greater"}]}]}]})");
    // A merge patch joins objects key by key but replaces arrays whole. A patch with "states"
    // therefore drops the base state and its transition, while "parameters" and "clips" stay. For
    // example, {"states": [{"name": "Walk", "clip": "Run"}]} still has the clip "Walk" to choose
    // from, but none called "Run". A key the base lacks, such as "stats", is simply added.
    base.merge_patch(Json::parse(patch));
    return base.dump();
}

// Runs each patch through the controller checks and compares the whole message, including the JSON
// path with its zero-based indices. A change to the wording of a check has to be made here too.
TEST(ControllerContentTest, EveryNameAControllerUsesIsChecked) {
    // Each case must yield exactly one error, so a patch may not break a second thing by accident.
    // Patches to "clips" keep a clip named "Walk" because the base state still plays it. Several
    // patches to "parameters" remove "Speed", which the base transition still uses, and yet one
    // message is expected: a bad parameter list must not also produce a "no parameter" error
    // further down. The "./Hips/" case shows that node paths are compared in normalised form,
    // since it counts as a second track for "Hips".
    const std::pair<const char*, const char*> cases[] = {
        {R"({"states": []})", "controller /states: a controller needs at least one state"},
        {R"({"states": [{"name": "Walk", "clip": "Run"}]})",
         "controller /states/0/clip: no clip 'Run' in this controller"},
        {R"({"states": [{"name": "Walk"}, {"name": "Walk"}]})",
         "controller /states/1/name: state 'Walk' is listed twice"},
        {R"({"states": [{"name": ""}]})", "controller /states/0: a state needs a name"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "Nowhere", "hasExitTime": true}]}]})",
         "controller /states/0/transitions/0/to: no state 'Nowhere'"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
         "controller /states/0/transitions/0: a transition needs conditions or an exit time"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Spd"}]}]}]})",
         "controller /states/0/transitions/0/conditions/0/parameter: no parameter 'Spd'"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Speed", "mode": "Equals"}]}]}]})",
         "controller /states/0/transitions/0/conditions/0/mode: Equals does not apply to Float parameter "
         "'Speed' (use "
         "Greater or Less)"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Grounded", "mode": "Less"}]}]}]})",
         "controller /states/0/transitions/0/conditions/0/mode: Less does not apply to Bool parameter "
         "'Grounded' (use If "
         "or IfNot)"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Level", "mode": "Equals", "threshold": 1.5}]}]}]})",
         "controller /states/0/transitions/0/conditions/0/threshold: expected a whole number for Int "
         "parameter 'Level', "
         "got 1.5"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Speed", "mode": "Bigger"}]}]}]})",
         R"(controller /states/0/transitions/0/conditions/0/mode: unknown ConditionMode value "Bigger")"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "duration": -1, "hasExitTime": true}]}]})",
         "controller /states/0/transitions/0/duration: expected a duration of 0 or more seconds, got -1"},
        {R"({"states": [{"name": "A", "speedParameter": "Grounded"}]})",
         "controller /states/0/speedParameter: speed parameter 'Grounded' is a Bool, not a Float"},
        {R"({"anyStateTransitions": [{"to": "Fall", "hasExitTime": true}]})",
         "controller /anyStateTransitions/0/to: no state 'Fall'"},
        {R"({"defaultState": "Idle"})", "controller /defaultState: no state 'Idle'"},
        {R"({"stats": []})", "controller /stats: AnimatorController has no field 'stats'"},
        {R"({"parameters": [{"name": "Speed", "type": "Float"}, {"name": "Speed", "type": "Int"}]})",
         "controller /parameters/1/name: parameter 'Speed' is listed twice"},
        {R"({"parameters": [{"name": "Speed", "type": "Double"}]})",
         R"(controller /parameters/0/type: expected Float, Int, Bool or Trigger, got "Double")"},
        {R"({"parameters": [{"name": "Speed"}]})",
         "controller /parameters/0: a parameter needs a \"type\": Float, Int, Bool or Trigger"},
        {R"({"parameters": [{"name": "Grounded", "type": "Bool", "default": 1}]})",
         "controller /parameters/0/default: expected true or false for a Bool parameter, got 1"},
        {R"({"parameters": [{"name": "Level", "type": "Int", "default": 0.5}]})",
         "controller /parameters/0/default: expected a whole number for an Int parameter, got 0.5"},
        {R"({"parameters": [{"name": "Speed", "type": "Float", "min": 0}]})",
         "controller /parameters/0/min: AnimatorParameter has no field 'min'"},
        {R"({"clips": [{"name": "Walk", "tracks": [{"path": "Hips"}]}]})",
         "controller /clips/0/tracks/0: the track animates nothing (give position, rotation, "
         "rotationQuaternion or "
         "scale)"},
        {R"({"clips": [{"name": "Walk", "tracks": [{"path": "Hips", "rotationQuaternion": {"x": [[0, 0]]}}]}]})",
         "controller /clips/0/tracks/0/rotationQuaternion: rotationQuaternion needs curves for all of x, y, "
         "z and w"},
        {R"({"clips": [{"name": "Walk", "tracks": [{"path": "Hips", "position": {"q": [[0, 0]]}}]}]})",
         "controller /clips/0/tracks/0/position/q: no axis 'q' (axes are x, y, z)"},
        {R"({"clips": [{"name": "Walk", "tracks": [{"path": "Hips", "position": [[0, [1, 2]]]}]}]})",
         "controller /clips/0/tracks/0/position/0/1: expected an array of 3 numbers, got an array"},
        {R"({"clips": [{"name": "Walk", "tracks": [{"path": "Hips", "scale": {"x": [[1, 0], [0, 1]]}}]}]})",
         "controller /clips/0/tracks/0/scale/x/1: key times must increase: 0 comes after 1"},
        {R"({"clips": [{"name": "Walk", "tracks": [{"path": "Hips", "position": {"x": [[0, 0]]}},
                                                   {"path": "./Hips/", "scale": {"x": [[0, 1]]}}]}]})",
         "controller /clips/0/tracks/1: node 'Hips' has two tracks in this clip"},
        {R"({"clips": [{"name": "Walk", "length": 1, "tracks": [{"path": "Hips", "position": {"x": [[0, 0]]}}],
                        "events": [{"time": 2, "function": "onStep"}]}]})",
         "controller /clips/0/events/0/time: event time 2 lies outside the clip (0 to 1)"},
        {R"({"clips": [{"name": "Walk", "length": 1, "tracks": [{"path": "Hips", "position": {"x": [[0, 0]]}}],
                        "events": [{"time": 0.5}]}]})",
         "controller /clips/0/events/0: an event needs a \"function\""},
    };
    // Comes before the first controller is read; the scene tests do the same in their fixture
    // constructor.
    registerAnimTypes();
    for (const auto& [patch, message] : cases) {
        const auto errors = controllerErrors(brokenController(patch));
        // This is an ASSERT because errors[0] on the next line needs an element. It also ends the
        // test, so the cases after a wrong count do not run. The message part guards against an
        // empty list before it calls front().
        ASSERT_EQ(errors.size(), 1u) << patch << (errors.empty() ? "" : "\n" + errors.front());
        EXPECT_EQ(errors[0], message) << patch;
    }
    // An empty patch changes nothing, so this proves that the base controller has no errors of its
    // own.
    EXPECT_TRUE(controllerErrors(brokenController("{}")).empty());
}

// Gives each test its own content folder and runtime. A test writes its JSON files first, then
// calls load(), and then looks up nodes in the runtime by path.
class ControllerSceneTest : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture for each test, so this registration runs repeatedly in
    // one process and has to tolerate that.
    ControllerSceneTest() { registerAnimTypes(); }

    /// Builds scenes/<name>.json; returns its errors (the scene goes live when there are none).
    std::vector<std::string> load(const std::string& name) {
        // Errors are collected in a list instead of stopping the test, so the same helper serves
        // tests that expect a clean load and tests that expect a certain message.
        std::vector<std::string> errors;
        auto scene = content_.library().buildScene(name, errors);
        // Both conditions count: a scene that was built but reported errors is not activated.
        // After a failed load a lookup in the runtime would not find the new nodes, so callers
        // check the returned list first.
        if (scene && errors.empty()) runtime_.activate(std::move(scene));
        return errors;
    }

    // Declared before runtime_, so it is destroyed after it: the live scene goes away while the
    // content it was built from still exists.
    TempContent content_;
    Runtime runtime_;
};

// A complete JSON object, so it can be written as a file of its own or pasted into a scene as an
// inline value. Stand holds the Hips at height 1, while Walk rises to 1.5 at 0.5 s and returns to
// 1, so the height tells which clip is playing. Walk has no transitions, so once entered it stays.
// "Grounded" defaults to true, which tells a default that was read apart from a plain false.
constexpr const char* kLegs = R"({
    "parameters": [{"name": "Forward", "type": "Float"}, {"name": "Grounded", "type": "Bool", "default": true}],
    "clips": [{"name": "Stand", "length": 1, "loop": true, "tracks": [{"path": "Hips", "position": {"y": [[0, 1]]}}]},
              {"name": "Walk", "length": 1, "loop": true,
               "tracks": [{"path": "Hips", "position": {"y": [[0, 1], [0.5, 1.5], [1, 1]]}}]}],
    "defaultState": "Stand",
    "states": [{"name": "Stand", "clip": "Stand", "transitions": [{"to": "Walk", "conditions": [
                    {"parameter": "Forward", "mode": "Greater", "threshold": 0.1}]}]},
               {"name": "Walk", "clip": "Walk"}]})";

// Two animators name the same file and the third carries the same JSON inline, so differences
// between them come from where the controller was found and from their own settings.
TEST_F(ControllerSceneTest, AnimatorsReadInlineAndFileControllers) {
    content_.write("anim/mech/legs.json", kLegs);
    // The scene text is split around the third "controller" value so that kLegs lands there as an
    // object, not as a quoted string.
    content_.write("scenes/Yard.json", std::string(R"({"nodes": [
        {"name": "One", "components": [{"type": "Animator", "controller": "anim:mech/legs", "speed": 0.5}],
         "children": [{"name": "Hips"}]},
        {"name": "Two", "components": [{"type": "Animator", "controller": "anim:mech/legs"}], "children": [{"name": "Hips"}]},
        {"name": "Three", "components": [{"type": "Animator", "enabled": false, "controller": )") +
                                           kLegs + R"(}], "children": [{"name": "Hips"}]}]})");
    const auto errors = load("Yard");
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto* one = runtime_.find("/One")->getComponent<Animator>();
    auto* two = runtime_.find("/Two")->getComponent<Animator>();
    auto* three = runtime_.find("/Three")->getComponent<Animator>();
    EXPECT_EQ(one->controller(), two->controller());  // one shared copy of the file
    EXPECT_EQ(one->controller()->source(), "anim:mech/legs");
    // The inline controller has the same JSON as the file but is still a separate object; sharing
    // goes by the file, not by equal content.
    EXPECT_NE(three->controller(), one->controller());
    EXPECT_FLOAT_EQ(one->speed, 0.5f);
    EXPECT_FALSE(three->enabled());
    // Before the first update the defaults show.
    EXPECT_TRUE(two->currentStateIs("Stand"));
    EXPECT_TRUE(two->getBool("Grounded"));

    // Forward at 1.0 exceeds the 0.1 threshold, so only this animator leaves Stand. The two frames
    // add up to 0.25 s. At speed 0.5, animator One covers 0.125 s of its one-second clip, which is
    // the normalised time of 0.125 expected below. Three is disabled and stays at 0.
    two->setFloat("Forward", 1.0f);
    runtime_.frame(0.125f);
    runtime_.frame(0.125f);
    EXPECT_TRUE(two->currentStateIs("Walk"));
    EXPECT_TRUE(one->currentStateIs("Stand"));  // parameters are per animator
    EXPECT_FLOAT_EQ(one->currentStateNormalizedTime(), 0.125f);
    EXPECT_FLOAT_EQ(three->currentStateNormalizedTime(), 0.0f);
    // Stand keeps the Hips at exactly 1, so a greater height can only come from Walk's curve. It
    // also shows that the pose reaches the child node and not just the animator's state.
    EXPECT_GT(runtime_.find("/Two/Hips")->localPosition().y, 1.0f);
}

// Copies a live node whose animator got its controller from a file, then one with an inline
// controller, and checks that each copy can animate by itself.
TEST_F(ControllerSceneTest, CopiesKeepTheirController) {
    content_.write("anim/legs.json", kLegs);
    content_.write("scenes/Yard.json", std::string(R"({"nodes": [
        {"name": "File", "components": [{"type": "Animator", "controller": "anim:legs"}], "children": [{"name": "Hips"}]},
        {"name": "Inline", "components": [{"type": "Animator", "controller": )") +
                                           kLegs + R"(}], "children": [{"name": "Hips"}]}]})");
    ASSERT_TRUE(load("Yard").empty());
    for (const char* path : {"/File", "/Inline"}) {
        Node* original = runtime_.find(path);
        // glm::quat takes w first, so this is the identity rotation.
        Node* copy = instantiate(*original, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        ASSERT_NE(copy, nullptr);
        auto* a = copy->getComponent<Animator>();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->controller(), nullptr) << path;
        // Only the file case requires the copy to use the very same controller object. For the
        // inline case the test asks just that there is one and that it works.
        if (std::string(path) == "/File") {
            EXPECT_EQ(a->controller(), original->getComponent<Animator>()->controller());
        }
        a->setFloat("Forward", 1.0f);
        // The copy is advanced directly, without runtime frames. The first step takes the
        // transition to Walk and the second plays 0.5 s of it, reaching the peak of 1.5. Time from
        // the first step must not count towards Walk: at 0.625 s the curve would already be on its
        // way down.
        a->advance(0.125f);
        a->advance(0.5f);
        EXPECT_TRUE(a->currentStateIs("Walk")) << path;
        EXPECT_NEAR(copy->find("Hips")->localPosition().y, 1.5f, 1e-5f) << path;
    }
}

// Checks how a controller problem is reported through the scene that uses it. For a file, the
// message gives the scene path and then the file and the path inside it; for an inline controller,
// one path runs on from the component into the controller.
TEST_F(ControllerSceneTest, ControllerErrorsNameTheSceneAndTheFile) {
    content_.write("anim/bad.json", R"({"states": [{"name": "A", "clip": "Nope"}]})");
    // Cut off in the middle of an array, so this is not valid JSON at all, whereas bad.json parses
    // and fails only on its clip name.
    content_.write("anim/broken.json", R"({"states": [)");
    // The values are pasted into the scene as raw JSON, which is why the strings keep their
    // quotes. "anim:../scenes/S" points at a file that does exist, since the loop writes it, so
    // the error must come from the name itself and not from a failed lookup.
    const std::pair<const char*, const char*> cases[] = {
        {R"("anim:bad")",
         "content/scenes/S.json /nodes/0/components/0/controller: content/anim/bad.json /states/0/clip: no "
         "clip 'Nope' in "
         "this controller"},
        {R"("anim:missing")",
         "content/scenes/S.json /nodes/0/components/0/controller: no animator controller \"missing\" "
         "(content/anim/missing.json)"},
        {R"("anim:../scenes/S")",
         "content/scenes/S.json /nodes/0/components/0/controller: invalid animator controller name "
         "\"../scenes/S\""},
        {R"("legs")",
         "content/scenes/S.json /nodes/0/components/0/controller: expected \"anim:<name>\" (a file under "
         "content/anim/) "
         "or a controller object, got \"legs\""},
        {R"({"states": [{"name": "A", "transitions": [{"to": "B", "hasExitTime": true}]}]})",
         "content/scenes/S.json /nodes/0/components/0/controller/states/0/transitions/0/to: no state 'B'"},
    };
    for (const auto& [value, message] : cases) {
        // The same scene file is overwritten for each case, so every load has to read it afresh to
        // report the new error.
        content_.write(
            "scenes/S.json",
            std::string(R"({"nodes": [{"name": "N", "components": [{"type": "Animator", "controller": )") +
                value + "}]}]}");
        const auto errors = load("S");
        ASSERT_EQ(errors.size(), 1u) << value;
        EXPECT_EQ(errors[0], message);
    }
    content_.write(
        "scenes/S.json",
        R"({"nodes": [{"name": "N", "components": [{"type": "Animator", "controller": "anim:broken"}]}]})");
    const auto errors = load("S");
    ASSERT_EQ(errors.size(), 1u);
    // Only the file path is matched here; the rest of the message is left open.
    EXPECT_NE(errors[0].find("content/anim/broken.json"), std::string::npos) << errors[0];
}

TEST_F(ControllerSceneTest, ContentCallsTriggersAndPlay) {
    // No transition leads to Wave, so only play can reach it. With no "defaultState" given, the
    // animator is expected to accept the controller all the same.
    content_.write("anim/legs.json", R"({"parameters": [{"name": "Jump", "type": "Trigger"}],
        "states": [{"name": "Stand", "transitions": [{"to": "Jump", "conditions": [{"parameter": "Jump"}]}]},
                   {"name": "Jump"}, {"name": "Wave"}]})");
    content_.write(
        "scenes/S.json",
        R"({"nodes": [{"name": "N", "components": [{"type": "Animator", "controller": "anim:legs"}]}]})");
    ASSERT_TRUE(load("S").empty());
    auto* a = runtime_.find("/N")->getComponent<Animator>();
    std::string error;
    // The target is written as node path, '#', component type, '.', operation, and the argument is
    // passed as a string. No frame runs between setting and resetting, so no transition can use up
    // the trigger before getBool reads it.
    ASSERT_TRUE(callOperation(runtime_, "/N#Animator.setTrigger", "Jump", error)) << error;
    EXPECT_TRUE(a->getBool("Jump"));
    ASSERT_TRUE(callOperation(runtime_, "/N#Animator.resetTrigger", "Jump", error)) << error;
    EXPECT_FALSE(a->getBool("Jump"));
    ASSERT_TRUE(callOperation(runtime_, "/N#Animator.play", "Wave", error)) << error;
    // The state changes within the call itself; no frame has to pass first.
    EXPECT_TRUE(a->currentStateIs("Wave"));
}

// A component with the value types game code describes.
struct Shaker : Component {
    AnimationCurve envelope;
    Gradient tint;
    std::vector<AnimationCurve> layers;
    // Lists the fields under the names used in the JSON. A vector of curves is described in the
    // same way as a single curve.
    static void describe(Schema<Shaker>& s) {
        s.field("envelope", &Shaker::envelope).field("tint", &Shaker::tint).field("layers", &Shaker::layers);
    }
};

TEST_F(ControllerSceneTest, CurveAndGradientFieldsReadWithTheirPaths) {
    // Must come before load(), because the scene refers to the component by this name.
    TypeRegistry::instance().registerComponent<Shaker>("Shaker");
    // A key is [time, value] or [time, value, inTangent, outTangent]. Between 0 and 0.05 the curve
    // rises by 1 with both tangents at 20, which is 1 / 0.05, so it is a straight line and gives
    // 0.5 at 0.025. From 0.05 to 0.25 the values are 1 and the tangents 0, so it stays at 1. The
    // hex colour has no alpha and counts as opaque, so halfway to alpha 0 the tint has 0.5.
    content_.write("scenes/S.json", R"({"nodes": [{"name": "N", "components": [{"type": "Shaker",
        "envelope": {"keys": [[0, 0, 20, 20], [0.05, 1, 20, 0], [0.25, 1, 0, 0], [0.85, 0]]},
        "tint": [[0, "#FF0000"], [1, [0, 0, 1, 0]]], "layers": [[[0, 1]], [[0, 0], [1, 2]]]}]}]})");
    ASSERT_TRUE(load("S").empty());
    auto* shaker = runtime_.find("/N")->getComponent<Shaker>();
    EXPECT_NEAR(shaker->envelope.evaluate(0.025f), 0.5f, 1e-5f);
    EXPECT_NEAR(shaker->envelope.evaluate(0.2f), 1.0f, 1e-5f);
    EXPECT_NEAR(shaker->tint.evaluate(0.5f).a, 0.5f, 1e-5f);
    ASSERT_EQ(shaker->layers.size(), 2u);
    EXPECT_NEAR(shaker->layers[1].evaluate(0.5f), 1.0f, 1e-5f);

    // The second key of the second curve has a time but no value. The expected path, /layers/1/1,
    // shows that the index in the list and the index in the curve are both kept.
    content_.write("scenes/S.json", R"({"nodes": [{"name": "N", "components": [{"type": "Shaker",
        "layers": [[[0, 1]], [[0, 0], [1]]]}]}]})");
    const auto errors = load("S");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "content/scenes/S.json /nodes/0/components/0/layers/1/1: expected a key [time, value] or "
              "[time, value, "
              "inTangent, outTangent], got an array of 1");
}

}  // namespace
}  // namespace engine::anim
