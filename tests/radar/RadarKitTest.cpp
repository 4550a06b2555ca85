// The radar kit templates: a robot-like vehicle carrying the kit tracks, selects and leads an
// enemy robot-like target loaded from content, whose velocity comes from its body through a
// linked variable; a linked variable naming a missing member is a load error with its place.

#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/content/NodeBuilder.h"
#include "engine/core/Log.h"
#include "radar/TargetLeader.h"
#include "radar/TargetLocker.h"
#include "radar/TrackerTargetSelector.h"
#include "tests/radar/RadarFixture.h"

namespace Halden::Skirmish::Radar::testing {
namespace {

// Makes a content library current for the length of one test. The library member is complete
// before the constructor body publishes its address, and the destructor body withdraws it before
// the member is destroyed, so the global pointer never dangles.
class RadarKitTest : public RadarFixture {
protected:
    RadarKitTest() { engine::ContentLibrary::setCurrent(&library_); }
    ~RadarKitTest() override { engine::ContentLibrary::setCurrent(nullptr); }
    // Instantiates a template by name, without rotation (the quaternion's first number is w). A
    // missing template is recorded as a test failure and gives null, so callers check the result
    // before using it.
    engine::Node* place(const char* name, glm::vec3 position, engine::Node* parent = nullptr) {
        std::string error;
        const engine::Template* t = library_.findTemplate(name, error);
        EXPECT_TRUE(t) << error;
        return t ? engine::instantiate(*t, position, glm::quat(1, 0, 0, 0), parent) : nullptr;
    }
    engine::ContentLibrary library_{engine::ContentLibrary::defaultRoot()};
};

TEST_F(RadarKitTest, AKitOnAVehicleTracksSelectsAndLeadsAnEnemyRobot) {
    engine::Node* player = scene_->createRoot("Player");
    player->addComponent<engine::BoxCollider>()->setSize({3, 6, 3});
    player->addComponent<engine::Rigidbody>()->setIsKinematic(true);
    engine::Node* radarNode = place("radar/radar_kit", {0, 3, 0}, player);
    engine::Node* gun = place("radar/weapon_targeting", {0, 3, 0}, player);
    engine::Node* enemy = place("radar/trackable_robot", {0, 0, 120});
    ASSERT_TRUE(radarNode && gun && enemy);
    auto* tracker = radarNode->getComponent<Tracker>();
    tracker->SetRootTransform(player);  // what a robot template sets to its own root
    auto* selector = radarNode->getComponent<TrackerTargetSelector>();
    auto* leader = gun->getComponent<TargetLeader>();
    leader->interceptSpeed = 200.0f;
    // Connected before the first frame, so the leader hears of the very first selection.
    selector->onSelectedTargetChanged.add(leader, &TargetLeader::SetTarget);
    auto* body = enemy->getComponent<engine::Rigidbody>();
    // The body must be dynamic to move by its velocity, and gravity is off so that the target
    // keeps its height and travels along x only.
    body->setIsKinematic(false);
    body->setUseGravity(false);
    body->setVelocity({15, 0, 0});
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(names(tracker->targets), (std::vector<std::string>{"RobotTarget"}));
    EXPECT_EQ(name(selector->SelectedTarget()), "RobotTarget");
    const Trackable* t = selector->SelectedTarget();
    ASSERT_TRUE(t && t->variable("Velocity"));
    EXPECT_NEAR(t->variable("Velocity")->Vector3Value().x, 15.0f, 1e-3f);
    // A shot at 200 units a second needs about 0.6 s for the 120 units, in which the robot moves
    // about 9 units at 15 a second. The margin of 5 therefore tells a real lead from aiming at the
    // robot itself.
    EXPECT_GT(leader->leadTargetPosition.x, t->aimPoint().x + 5.0f) << "leads ahead of the moving robot";

    // The wall stands halfway and spans x from -15 to 15. The robot drifts only a few units during
    // the interval, so the line of sight still crosses the wall when the remembered answer is
    // refreshed.
    building({0, 3, 60}, {30, 20, 2});
    sightInterval();
    EXPECT_TRUE(tracker->targets.empty()) << "hidden behind a building";
    EXPECT_EQ(selector->SelectedTarget(), nullptr);
}

TEST_F(RadarKitTest, LinkedVariableWithAMissingMemberIsALoadErrorNamingItsPlace) {
    const engine::Json node = engine::Json::parse(R"({"name": "T", "components": [
        {"type": "Rigidbody"},
        {"type": "Trackable", "variables": [
          {"key": "Speed", "variableType": "Vector3", "isLinkedVariable": true,
           "targetComponent": ".#Rigidbody", "methodInfoName": "velocty"}]}]})");
    engine::ReadContext ctx(&library_, "content/templates/radar/broken.json");
    engine::NodeBuilder builder(&library_);
    std::unique_ptr<engine::Node> built = builder.build(node, ctx);
    // The link names a component of the finished tree, so the root is set before the deferred work
    // runs. Indices in the reported path count from 0: component 1 is the Trackable, and variable
    // 0 its only entry.
    ctx.root = built.get();
    ctx.runDeferred();
    ASSERT_EQ(ctx.errors().size(), 1u);
    EXPECT_EQ(ctx.errors()[0],
              "content/templates/radar/broken.json /components/1/variables/0: linked variable 'Speed': "
              "Rigidbody has "
              "no member 'velocty'");
}

// Uses a lone node without scene or fixture, so the radar types are registered by hand. A linked
// variable reads its member afresh each time: it gives 321, ignores the write of 5, and follows
// the tracker's range to 100.
TEST(LinkableVariableValues, StoredValuesAreWritableLinkedOnesReadTheirMemberOnly) {
    registerRadarTypes();
    engine::Node n("Holder");
    auto* tracker = n.addComponent<Tracker>();
    tracker->range = 321.0f;
    LinkableVariable linked;
    linked.key = "Range";
    linked.variableType = LinkableVariableType::Float;
    linked.isLinkedVariable = true;
    linked.targetComponent = tracker;
    linked.methodInfoName = "range";
    ASSERT_TRUE(linked.InitializeLinkDelegate());
    linked.SetFloatValue(5.0f);
    EXPECT_EQ(linked.FloatValue(), 321.0f) << "writes to a linked variable are ignored";
    tracker->range = 100.0f;
    EXPECT_EQ(linked.FloatValue(), 100.0f);
    LinkableVariable wrongType = linked;
    // Assigning a fresh value drops everything copied from the float link, so the failure below
    // comes from the settings made here alone.
    wrongType = LinkableVariable{};
    wrongType.key = "Range";
    wrongType.variableType = LinkableVariableType::Vector3;
    wrongType.isLinkedVariable = true;
    wrongType.targetComponent = tracker;
    wrongType.methodInfoName = "range";
    // The capture has to exist before the call whose log message it counts.
    engine::log::Capture capture;
    // The member is a float but the variable asks for a Vector3, so linking fails with one logged
    // error, and reading the variable afterwards gives a zero vector.
    EXPECT_FALSE(wrongType.InitializeLinkDelegate());
    EXPECT_EQ(
        capture.count(engine::log::Level::Error,
                      "Linkable variable with key Range is set as a Linked Variable but has no function "
                      "assigned. Assign a function to this linked variable in the inspector."),
        1);
    EXPECT_EQ(wrongType.Vector3Value(), glm::vec3(0.0f));
    // Not linked by default, so the value written is kept in the variable itself and read back.
    LinkableVariable stored;
    stored.SetIntValue(7);
    EXPECT_EQ(stored.IntValue(), 7);
}

}  // namespace
}  // namespace Halden::Skirmish::Radar::testing
