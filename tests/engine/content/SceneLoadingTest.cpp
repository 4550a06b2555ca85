/*
 * Takes scenes from JSON text to live nodes and checks both ends: what a good file produces and
 * what a bad file reports. The tests write files through the fixture, then either load through the
 * runtime to inspect nodes, references and event bindings, or call errorsOf to compare messages.
 * Others cover name clashes in the type registry, assets that refer to each other, and a failed
 * load that must leave the running scene as it was. The scene files have to be written before
 * registerScenes is called.
 */
#include "engine/content/Instantiate.h"
#include "engine/content/Operations.h"
#include "engine/core/Log.h"
#include "tests/engine/content/ContentFixture.h"

namespace engine::testing {
namespace {

class SceneLoadingTest : public ContentFixture {};

// A component whose reset throws is reported through the hook guard; the scene still loads, a live
// copy of it is still made, and the other components keep their content values.
TEST_F(SceneLoadingTest, AThrowingResetIsReportedAndTheSceneAndItsCopiesStillBuild) {
    // BrokenDefaults is listed before Walker, so the throw comes first and Walker's content still
    // has to be applied after it.
    write("scenes/Broken.json", R"({"nodes": [
      {"name": "Robot", "components": [{"type": "BrokenDefaults"}, {"type": "Walker", "legs": 6}]}
    ]})");
    library_.registerScenes(runtime_);
    ASSERT_TRUE(runtime_.loadScene("Broken"));
    Node* robot = runtime_.find("/Robot");
    ASSERT_NE(robot, nullptr);
    // A count of 1 shows that reset was entered once and not retried after throwing.
    EXPECT_EQ(robot->getComponent<BrokenDefaults>()->resets, 1);
    EXPECT_EQ(robot->getComponent<Walker>()->legs, 6);

    // Copies the live node and not a template, so the legs value checked below has to come from
    // the running component.
    Node* copy = instantiate(*robot, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(copy, nullptr);
    // A copy that took over the original's count and then ran its own reset would show 2.
    EXPECT_EQ(copy->getComponent<BrokenDefaults>()->resets, 1);
    EXPECT_EQ(copy->getComponent<Walker>()->legs, 6);
}

// One scene uses the main value forms together: numbers, colours, enums, absolute paths, "./"
// paths relative to the node, "#Type" component references, assets, templates, lists of structs,
// and bindings with constants.
TEST_F(SceneLoadingTest, FieldsReferencesAssetsAndBindingsLoad) {
    write("assets/factions/red.json", R"({"type": "Faction", "displayName": "Red"})");
    write("templates/shot.json", R"({"name": "Shot"})");
    // Robot is listed first but refers to /Other and /Yard/Goal, which come later in the file. Its
    // references can therefore be resolved only once the nodes they name exist.
    write("scenes/Yard.json", R"({"nodes": [
      {"name": "Robot", "position": [1, 2, 3], "rotation": [0, 90, 0], "layer": "UI", "tag": "Player",
       "components": [{"type": "Walker", "walkSpeed": 4.5, "legs": 4, "label": "alpha", "offset": [1, 0, 0],
         "tint": "#FF000080", "gait": "Run", "target": "/Yard/Goal", "buddy": "/Other#Walker",
         "waypoints": ["./Foot", "/Yard/Goal"], "strides": [{"length": 2.5, "foot": "./Foot"}],
         "faction": "asset:factions/red", "projectile": "template:shot",
         "onArrived": [{"target": "/Other#Walker", "call": "Boost"}, {"target": "/Yard/Goal", "call": "setActive", "arg": false}],
         "onHit": [{"target": "/Other#Walker", "call": "BoostBy", "arg": 7.5}]}],
       "children": [{"name": "Foot"}]},
      {"name": "Other", "components": [{"type": "Walker", "faction": "asset:factions/red"}]},
      {"name": "Yard", "children": [{"name": "Goal"}]}
    ]})");
    library_.registerScenes(runtime_);
    ASSERT_TRUE(runtime_.loadScene("Yard"));
    Node* robot = runtime_.find("/Robot");
    ASSERT_NE(robot, nullptr);
    auto* w = robot->getComponent<Walker>();
    auto* other = runtime_.find("/Other")->getComponent<Walker>();
    Node* goal = runtime_.find("/Yard/Goal");

    EXPECT_FLOAT_EQ(w->walkSpeed, 4.5f);
    EXPECT_EQ(w->legs, 4);
    EXPECT_EQ(w->label, "alpha");
    EXPECT_EQ(w->gait, Gait::Run);
    // The last two hex digits of "#FF000080" are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(w->tint.a, 128 / 255.0f, 1e-6f);
    // The file gives the layer by name, "UI", and the node holds it as the number 5.
    EXPECT_EQ(robot->layer(), 5);
    EXPECT_EQ(robot->tag(), "Player");
    // The file's rotation is in degrees: 90 about y leaves the node facing along +x.
    EXPECT_NEAR(robot->forward().x, 1.0f, 1e-5f);
    EXPECT_EQ(w->target.get(), goal);
    EXPECT_TRUE(w->targetResolvedAtCreate);  // references exist before create hooks run
    EXPECT_EQ(w->buddy.get(), other);
    ASSERT_EQ(w->waypoints.size(), 2u);
    // "./Foot" starts at the node that carries the component, so it finds Robot's own child.
    EXPECT_EQ(w->waypoints[0].get(), robot->find("Foot"));
    ASSERT_EQ(w->strides.size(), 1u);
    EXPECT_EQ(w->strides[0].foot.get(), robot->find("Foot"));
    ASSERT_NE(w->faction, nullptr);
    EXPECT_EQ(w->faction, other->faction);  // identity assets: one object
    EXPECT_EQ(w->faction->displayName, "Red");
    EXPECT_EQ(w->projectile.name(), "shot");

    // One event runs both of its bindings: Boost on the other Walker, and the node operation
    // setActive with the constant false on Goal.
    w->onArrived.invoke();
    EXPECT_EQ(other->boosts, 1);
    EXPECT_FALSE(goal->activeSelf());
    // The binding has the constant 7.5, which takes the place of the event's own argument, 1.0.
    w->onHit.invoke(1.0f);
    EXPECT_FLOAT_EQ(other->lastBoost, 7.5f);

    std::string error;
    // Operations can also be called by path, as target.operation, with the argument given as JSON
    // text: "3" arrives as the float 3.0.
    EXPECT_TRUE(callOperation(runtime_, "/Other#Walker.BoostBy", "3", error)) << error;
    EXPECT_FLOAT_EQ(other->lastBoost, 3.0f);
    EXPECT_TRUE(callOperation(runtime_, "/Yard/Goal.setActive", "true", error)) << error;
    EXPECT_TRUE(goal->activeSelf());
    // The target exists but has no such operation, so the call returns false and the reason is
    // left in error.
    EXPECT_FALSE(callOperation(runtime_, "/Other#Walker.Jump", std::nullopt, error));
    EXPECT_EQ(error, "no operation 'Jump' on Walker");
    // The inner quotes make the argument a JSON string, which cannot be turned into the float that
    // BoostBy takes.
    EXPECT_FALSE(callOperation(runtime_, "/Other#Walker.BoostBy", "\"fast\"", error));
}

// The counterpart of the constant case: with no "arg" in the binding, the 2.25 given to invoke is
// what reaches BoostBy.
TEST_F(SceneLoadingTest, BindingWithoutConstantPassesTheEventArgument) {
    write("scenes/Relay.json", R"({"nodes": [{"name": "A", "components": [{"type": "Walker",
        "onHit": [{"target": "/B#Walker", "call": "BoostBy"}]}]}, {"name": "B", "components": [{"type": "Walker"}]}]})");
    library_.registerScenes(runtime_);
    ASSERT_TRUE(runtime_.loadScene("Relay"));
    runtime_.find("/A")->getComponent<Walker>()->onHit.invoke(2.25f);
    EXPECT_FLOAT_EQ(runtime_.find("/B")->getComponent<Walker>()->lastBoost, 2.25f);
}

// Bindings with no constant receive the event's whole argument list, including arguments
// passed by reference; a one-argument operation receives the first and a no-argument one none.
TEST_F(SceneLoadingTest, BindingsCarryTheEventsWholeArgumentList) {
    write("scenes/Relay.json", R"({"nodes": [{"name": "A", "components": [{"type": "Walker",
        "onStruck": [{"target": "/B#Walker", "call": "Struck"}, {"target": "/B#Walker", "call": "BoostBy"},
                     {"target": "/B#Walker", "call": "Boost"}],
        "onStep": [{"target": "/B#Walker", "call": "Step"}]}]},
      {"name": "B", "components": [{"type": "Walker"}]}]})");
    library_.registerScenes(runtime_);
    ASSERT_TRUE(runtime_.loadScene("Relay"));
    Node* a = runtime_.find("/A");
    auto* b = runtime_.find("/B")->getComponent<Walker>();
    // Node a is both the sender and the third argument, so struckBy shows that a pointer argument
    // passes through unchanged.
    a->getComponent<Walker>()->onStruck.invoke(12.5f, glm::vec3(1, 2, 3), a);
    EXPECT_FLOAT_EQ(b->struckAmount, 12.5f);
    EXPECT_EQ(b->struckAt, glm::vec3(1, 2, 3));
    EXPECT_EQ(b->struckBy, a);
    // Of the three arguments BoostBy takes just the first, 12.5, although the same event also
    // feeds all three to Struck.
    EXPECT_FLOAT_EQ(b->lastBoost, 12.5f);
    EXPECT_EQ(b->boosts, 1);
    // Step reads the length during the call and keeps no reference, so a local Stride is enough
    // here.
    Stride stride;
    stride.length = 0.75f;
    a->getComponent<Walker>()->onStep.invoke(stride);
    EXPECT_FLOAT_EQ(b->lastStride, 0.75f);
}

// A second component type whose sole purpose is to claim the name "Walker". It sits in the unnamed
// namespace, which the expected message spells out.
struct Impostor : Component {
    static void describe(Schema<Impostor>&) {}
};

// Registering the same type again under its name is harmless, while a different type under that
// name throws std::logic_error.
TEST_F(SceneLoadingTest, ATypeNameTakenByAnotherTypeIsAnErrorNamingBoth) {
    auto& registry = TypeRegistry::instance();
    EXPECT_EQ(&registry.registerComponent<Walker>("Walker"), registry.find("Walker"));  // same type: kept
    try {
        registry.registerComponent<Impostor>("Walker");
        // Reached only if nothing was thrown; FAIL records the failure and returns from the test.
        FAIL() << "a second type took the name";
    } catch (const std::logic_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("type name \"Walker\" registered twice: for engine::testing::Walker at "),
                  std::string::npos)
            << message;
        // The first place named is the registration in registerTestTypes. The repeated
        // registration at the top of this test must not replace it, and moving registerTestTypes
        // to another file would break this check.
        EXPECT_NE(message.find("ContentFixture.cpp:"), std::string::npos) << message;
        EXPECT_NE(message.find("and for engine::testing::(anonymous namespace)::Impostor at "),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("SceneLoadingTest.cpp:"), std::string::npos) << message;
    }
    // The rejected type must leave no entry behind, or later tests would find a half-registered
    // Impostor.
    EXPECT_EQ(registry.find(typeid(Impostor)), nullptr);
}

// Loading red requires blue, which in turn requires red while red is still being loaded. The
// lookup has to hand back the object already under construction, or the load would recurse without
// end.
TEST_F(SceneLoadingTest, AssetsMayNameEachOther) {
    write("assets/factions/red.json", R"({"type": "Faction", "rivals": ["asset:factions/blue"]})");
    write("assets/factions/blue.json", R"({"type": "Faction", "rivals": ["asset:factions/red"]})");
    std::string error;
    auto* red = dynamic_cast<Faction*>(library_.findAsset("factions/red", nullptr, error));
    ASSERT_NE(red, nullptr) << error;
    ASSERT_EQ(red->rivals.size(), 1u);
    Faction* blue = red->rivals[0];
    ASSERT_EQ(blue->rivals.size(), 1u);
    // Compares pointers, not contents: a second Faction built from the same file would fail here.
    EXPECT_EQ(blue->rivals[0], red);
}

// Compares the first message in full, so the file, the JSON path and the wording are all fixed by
// this test. Changing a message in the loader means changing it here too.
TEST_F(SceneLoadingTest, ErrorsNameFileAndJsonPath) {
    write("assets/factions/red.json", R"({"type": "Faction"})");
    struct Case {
        const char* nodes;
        const char* expected;
    };
    // Indexes in paths are zero-based: /nodes/3/components/1 is the second component of the fourth
    // node. The number cases step through three limits. 10000000000 exceeds the int maximum of
    // 2147483647, and written as 1e10 it is a floating-point value, so the message shows it with
    // ".0". 1e300 fits a double but not a float, whose largest value is about 3.4e38. 1e999 does
    // not fit even a double, so the JSON parser refuses it, yet the message must still give the
    // path.
    const Case cases[] = {
        {R"([{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D", "components": [{"type": "Walker"}, {"type": "Walker", "walkSpeed": "fast"}]}])",
         "content/scenes/X.json /nodes/3/components/1/walkSpeed: expected a number, got \"fast\""},
        {R"([{"components": [{"type": "Hover"}]}])",
         "content/scenes/X.json /nodes/0/components/0/type: unknown component type \"Hover\""},
        {R"([{"components": [{"type": "Walker", "walkspeed": 1}]}])",
         "content/scenes/X.json /nodes/0/components/0/walkspeed: Walker has no field 'walkspeed'"},
        {R"([{"components": [{"type": "Walker", "target": "/Nowhere"}]}])",
         "content/scenes/X.json /nodes/0/components/0/target: no node at path \"/Nowhere\""},
        {R"([{"components": [{"type": "Walker", "gait": "Swim"}]}])",
         "content/scenes/X.json /nodes/0/components/0/gait: unknown Gait value \"Swim\""},
        {R"([{"components": [{"type": "Walker", "offset": [1, "x", 3]}]}])",
         "content/scenes/X.json /nodes/0/components/0/offset/1: expected a number, got \"x\""},
        {R"([{"name": "A", "components": [{"type": "Walker", "onArrived": [{"target": "/A#Walker", "call": "Jump"}]}]}])",
         "content/scenes/X.json /nodes/0/components/0/onArrived/0: no operation 'Jump' on Walker"},
        {R"([{"name": "A", "components": [{"type": "Walker", "onArrived": [{"target": "/A", "call": "setActive"}]}]}])",
         "content/scenes/X.json /nodes/0/components/0/onArrived/0: operation 'setActive' needs true or "
         "false, got nothing"},
        {R"([{"components": [{"type": "Walker", "faction": "asset:factions/blue"}]}])",
         "content/scenes/X.json /nodes/0/components/0/faction: no asset \"factions/blue\" "
         "(content/assets/factions/blue.json)"},
        {R"([{"components": [{"type": "Walker", "strides": [{"length": true}]}]}])",
         "content/scenes/X.json /nodes/0/components/0/strides/0/length: expected a number, got true"},
        {R"([{"nme": "A"}])", "content/scenes/X.json /nodes/0/nme: unknown node property 'nme'"},
        // Bindings whose event and operation signatures differ.
        {R"([{"name": "A", "components": [{"type": "Walker", "onHit": [{"target": "/A#Walker", "call": "Struck"}]}]}])",
         "content/scenes/X.json /nodes/0/components/0/onHit/0: event 'onHit(float)' cannot call "
         "Walker.Struck(float, glm::vec3, Node*): the arguments differ"},
        {R"([{"name": "A", "components": [{"type": "Walker", "onArrived": [{"target": "/A#Walker", "call": "Struck"}]}]}])",
         "content/scenes/X.json /nodes/0/components/0/onArrived/0: event 'onArrived()' cannot call "
         "Walker.Struck(float, glm::vec3, Node*): the arguments differ"},
        {R"([{"name": "A", "components": [{"type": "Walker", "onStep": [{"target": "/A#Walker", "call": "BoostBy"}]}]}])",
         "content/scenes/X.json /nodes/0/components/0/onStep/0: event 'onStep(Stride)' cannot call "
         "Walker.BoostBy(float): the arguments differ"},
        {R"([{"name": "A", "components": [{"type": "Walker", "onStruck": [{"target": "/A#Walker", "call": "Struck", "arg": 1}]}]}])",
         "content/scenes/X.json /nodes/0/components/0/onStruck/0: operation 'Struck' takes its arguments "
         "from "
         "an event, not a constant"},
        // Numbers that do not fit their field.
        {R"([{"components": [{"type": "Walker", "legs": 10000000000}]}])",
         "content/scenes/X.json /nodes/0/components/0/legs: 10000000000 does not fit an integer field "
         "(-2147483648 to 2147483647)"},
        {R"([{"components": [{"type": "Walker", "legs": 1e10}]}])",
         "content/scenes/X.json /nodes/0/components/0/legs: 10000000000.0 does not fit an integer field "
         "(-2147483648 to 2147483647)"},
        {R"([{"components": [{"type": "Walker", "ammo": -1}]}])",
         "content/scenes/X.json /nodes/0/components/0/ammo: -1 does not fit an integer field (0 to "
         "4294967295)"},
        {R"([{"components": [{"type": "Walker", "walkSpeed": 1e300}]}])",
         "content/scenes/X.json /nodes/0/components/0/walkSpeed: 1e+300 does not fit a number field "
         "(magnitude up to 3.40282e+38)"},
        {R"([{"position": [0, 1e39, 0]}])",
         "content/scenes/X.json /nodes/0/position/1: 1e+39 does not fit a number field "
         "(magnitude up to 3.40282e+38)"},
        // Numbers the JSON library itself cannot hold.
        {R"([{"name": "A"}, {"components": [{"type": "Walker", "walkSpeed": 1e999}]}])",
         "content/scenes/X.json /nodes/1/components/0/walkSpeed: number out of range (at \"1e999\")"},
        {R"([{"position": [0, 0, -1e999]}])",
         "content/scenes/X.json /nodes/0/position/2: number out of range (at \"-1e999\")"},
        {R"([{"template": "missing"}])",
         "content/scenes/X.json /nodes/0/template: no template \"missing\" (content/templates/missing.json)"},
    };
    for (const Case& c : cases) {
        // All cases reuse one file name and one library, so the test depends on buildScene reading
        // the file again on each call.
        write("scenes/X.json", std::string(R"({"nodes": )") + c.nodes + "}");
        const auto errors = errorsOf("X");
        // Guards the front() call below, which is undefined on an empty vector, and prints the
        // JSON of the failing case.
        ASSERT_FALSE(errors.empty()) << c.nodes;
        EXPECT_EQ(errors.front(), c.expected);
    }
    // The text ends just inside the nodes array, so the path names element 0, the one the parser
    // was about to read.
    write("scenes/Bad.json", "{\"nodes\": [");
    const auto errors = errorsOf("Bad");
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 matches only at the start, which makes this a prefix test. The rest of
    // the message is left unchecked.
    EXPECT_EQ(errors[0].rfind("content/scenes/Bad.json /nodes/0: invalid JSON: parse error at line 1", 0), 0u)
        << errors[0];
}

// The first node of the broken scene is valid and the error is in the second: legs is an int and
// 1.5 is not a whole number. A loader that built nodes straight into the runtime would leave /Fine
// behind.
TEST_F(SceneLoadingTest, SceneWithAnErrorDoesNotHalfLoad) {
    write("scenes/Good.json", R"({"nodes": [{"name": "Keep", "components": [{"type": "Walker"}]}]})");
    write(
        "scenes/Broken.json",
        R"({"nodes": [{"name": "Fine", "components": [{"type": "Walker"}]}, {"components": [{"type": "Walker", "legs": 1.5}]}]})");
    library_.registerScenes(runtime_);
    ASSERT_TRUE(runtime_.loadScene("Good"));
    // Taken after Good has loaded, so the baseline includes its objects and a difference can come
    // only from the failed load.
    const std::uint32_t before = Object::liveCount();
    // Must exist before the failing load, because this path reports errors to the log and returns
    // just a bool.
    log::Capture capture;
    EXPECT_FALSE(runtime_.loadScene("Broken"));
    // Exactly one matching entry: the error has to be logged, and not repeated.
    EXPECT_EQ(capture.countContaining(log::Level::Error,
                                      "/nodes/1/components/0/legs: expected an integer, got 1.5"),
              1);
    // The earlier scene stays active with its nodes in place, so a failed load does not tear down
    // what was running.
    EXPECT_EQ(runtime_.activeSceneName(), "Good");
    EXPECT_NE(runtime_.find("/Keep"), nullptr);
    EXPECT_EQ(runtime_.find("/Fine"), nullptr);
    EXPECT_EQ(Object::liveCount(), before);  // nothing of the broken scene is left behind
}

}  // namespace
}  // namespace engine::testing
