// A police car as the game runs it: nodes with a Rigidbody, a VehicleBody and the PoliceCar component
// in the test harness' runtime (real physics service), chasing the node tagged "Player" over the city's
// streets, with wheels that turn and steer and a light bar that flashes.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "combat/CombatTypes.h"
#include "combat/triggerables/ProjectileLauncher.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/physics/scene/VehicleBody.h"
#include "engine/render/scene/MaterialPropertyId.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderService.h"
#include "engine/testing/Harness.h"
#include "radar/RadarTypes.h"
#include "tests/traffic/police/PoliceWorld.h"
#include "traffic/police/PoliceCar.h"

namespace traffic::police::testing {
namespace {

using engine::Node;

// The city both tests chase through: ground, sixteen blocks and a standing robot. The constructor
// leaves `car` null, so a test has to call buildCar() or assign an instantiated template before it
// calls chase() or reads the car. The nodes belong to the scene, and the pointers here only refer
// to them.
struct CarScene {
    // The options are filled in a lambda because the harness takes them when it is constructed,
    // before the constructor's body runs.
    engine::testing::Harness harness{[] {
        engine::testing::Harness::Options o;
        o.registerScenes = false;
        return o;
    }()};
    engine::Scene* scene = nullptr;
    Node* car = nullptr;
    Node* robot = nullptr;
    std::vector<Node*> wheels;
    std::vector<engine::render::MeshRenderer*> lamps;

    CarScene() {
        scene = &harness.runtime().activate(std::make_unique<engine::Scene>("Chase"));
        Node* ground = scene->createRoot("Ground");
        // The box is 1 m thick, so lowering its centre by half a metre puts the top face at y = 0.
        ground->setLocalPosition({0, -0.5f, 0});
        ground->addComponent<engine::BoxCollider>()->setSize({600, 1, 600});
        // Centres and sizes pair up by index and serve both axes. They give blocks over -80..-57,
        // -39..-9, 9..39 and 57..80, which leaves streets 18 m wide centred on -48, 0 and 48.
        const float centres[] = {-68.5f, -24.0f, 24.0f, 68.5f};
        const float sizes[] = {23.0f, 30.0f, 30.0f, 23.0f};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                Node* block = scene->createRoot("Block");
                block->setLocalPosition({centres[i], 10.0f, centres[j]});
                block->addComponent<engine::BoxCollider>()->setSize({sizes[i], 20.0f, sizes[j]});
            }
        robot = scene->createRoot("Robot");
        robot->setTag("Player");
        // The collider is 4 m tall, so a centre at y = 2 puts the feet on the ground; chase()
        // takes off the same 2 m. At z = 51.5 the robot stands in the street that runs over
        // 39..57.
        robot->setLocalPosition({76.0f, 2.0f, 51.5f});
        // Kinematic, so a car that rams the robot cannot push the target away.
        robot->addComponent<engine::Rigidbody>()->setIsKinematic(true);
        robot->addComponent<engine::BoxCollider>()->setSize({2, 4, 2});
    }

    /// A police car made in code, as the template lays one out.
    void buildCar() {
        car = scene->createRoot("Police");
        car->setLocalPosition({-80.0f, 0.8f, traffic::police::testing::kEastInnerLaneZ});
        // A quarter turn about y points the car's +z, the end with the steered wheels, along +x,
        // which is east.
        car->setLocalRotation(glm::angleAxis(1.5707963f, glm::vec3(0, 1, 0)));
        auto* body = car->addComponent<engine::Rigidbody>();
        // Below the node's origin, which makes the car harder to roll over in turns.
        body->setCenterOfMass({0, -0.25f, 0});
        body->setAngularDrag(0.2f);
        car->addComponent<engine::BoxCollider>()->setSize({1.8f, 0.7f, 4.4f});
        auto* vehicle = car->addComponent<engine::VehicleBody>();
        vehicle->setMass(1200.0f);
        // The front pair comes first, as `steers` is set by index below 2. The first test relies
        // on this order too: it reads wheel 0 as a steered one and wheel 2 as one that isn't.
        const glm::vec3 mounts[] = {
            {0.8f, -0.1f, 1.35f}, {-0.8f, -0.1f, 1.35f}, {0.8f, -0.1f, -1.35f}, {-0.8f, -0.1f, -1.35f}};
        for (int i = 0; i < 4; ++i) {
            Node* w = car->createChild("Wheel");
            wheels.push_back(w);
            engine::VehicleWheel wheel;
            wheel.node = engine::Ref<Node>(w);
            wheel.position = mounts[i];
            wheel.radius = 0.35f;
            wheel.steers = i < 2;
            vehicle->wheels().push_back(wheel);
        }
        auto* police = car->addComponent<PoliceCar>();
        for (float x : {-0.4f, 0.4f}) {
            Node* lamp = car->createChild("Lamp");
            lamp->setLocalPosition({x, 0.5f, 0});
            lamps.push_back(lamp->addComponent<engine::render::MeshRenderer>());
            // Pushed in the same order as `lamps`, so emission(0) and emission(1) read the siren's
            // first and second light.
            police->sirenLights.emplace_back(lamps.back());
        }
    }
    /// Seconds until the car is within 6 m of the robot's feet, or -1 after `limit`.
    float chase(
        float limit, const std::function<void()>& eachFrame = [] {}) {
        // Taken once before the run, which is enough because nothing moves the robot.
        const glm::vec3 feet = robot->position() - glm::vec3(0, 2.0f, 0);
        const bool reached = harness.runUntil(
            [&] {
                // Called before the distance is tested, so the callback also sees the state in
                // which the car arrives.
                eachFrame();
                glm::vec3 gap = car->position() - feet;
                gap.y = 0;
                return glm::length(gap) < 6.0f;
            },
            limit);
        // This is the runtime's clock, counted from the harness' start and not from this call. The
        // two agree for a chase that is the first thing run in a new CarScene, as in both tests.
        return reached ? static_cast<float>(harness.runtime().time().time) : -1.0f;
    }

    /// The lamp's emission (black until the siren first set it).
    glm::vec3 emission(int lamp) const {
        // HasColor is asked first because the material has no emission of its own to read until
        // one is set.
        const auto id = engine::render::property::emissionColor();
        return lamps[lamp]->material.HasColor(id) ? glm::vec3(lamps[lamp]->material.GetColor(id))
                                                  : glm::vec3(0.0f);
    }
};

TEST(PoliceCar, ChasesThePlayerAcrossTheCityWithWheelsTurningAndLightsFlashing) {
    registerPoliceTypes();
    CarScene s;
    s.buildCar();
    float steeredMost = 0.0f;
    bool sawA = false, sawB = false, sawBoth = false;
    const float seconds = s.chase(40.0f, [&] {
        // Turning by an angle t about y takes the x axis to (cos t, 0, -sin t), so atan2(-z, x)
        // gives back the steering angle. Rolling spins the wheel about this same axle and leaves
        // the result alone.
        const glm::vec3 axle = s.wheels[0]->localRotation() * glm::vec3(1, 0, 0);
        steeredMost = std::max(steeredMost, std::abs(std::atan2(-axle.z, axle.x)));
        // Each lamp is sampled on its own and the flags only ever go from false to true, so a
        // single sample with both lit is enough to fail the test at the end.
        const bool a = glm::length(s.emission(0)) > 0.5f, b = glm::length(s.emission(1)) > 0.5f;
        sawA = sawA || (a && !b);
        sawB = sawB || (b && !a);
        sawBoth = sawBoth || (a && b);
    });
    std::printf("chase in the runtime: %.1f s of game time\n", seconds);
    EXPECT_GT(seconds, 0.0f) << "car at " << s.car->position().x << ", " << s.car->position().z;
    // The wheel nodes hang below their mounts, steered through the turns and rolled along.
    EXPECT_LT(s.wheels[0]->localPosition().y, -0.2f);
    // In radians, about 11 degrees, in either direction since the absolute value is kept.
    EXPECT_GT(steeredMost, 0.2f);
    // A rear wheel rolls but must not steer, so its axle stays along the car's x axis to within a
    // thousandth of a radian.
    EXPECT_NEAR(std::atan2(-(s.wheels[2]->localRotation() * glm::vec3(1, 0, 0)).z,
                           (s.wheels[2]->localRotation() * glm::vec3(1, 0, 0)).x),
                0.0f, 1e-3f);
    // The lamps take turns, never lit together.
    EXPECT_TRUE(sawA);
    EXPECT_TRUE(sawB);
    EXPECT_FALSE(sawBoth);
    ASSERT_NE(s.car->getComponent<PoliceCar>()->driver(), nullptr);
}

// The content's own car in place of the one made in code, on the same start and with the same time
// limit. buildCar() isn't called, so `wheels` and `lamps` stay empty and emission() cannot be used
// here; parts are found by node name.
TEST(PoliceCar, TheTemplateBuildsAndChases) {
    // The component types are registered before the template is looked up and instantiated,
    // including the render, audio, combat and radar ones that the car made in code does without.
    engine::registerPhysicsTypes();
    engine::render::registerRenderTypes();
    engine::audio::registerAudioTypes();
    Halden::Skirmish::registerCombatTypes();
    Halden::Skirmish::Radar::registerRadarTypes();
    registerPoliceTypes();
    CarScene s;
    std::string error;
    const engine::Template* tmpl = s.harness.content().findTemplate("vehicles/police_car", error);
    ASSERT_NE(tmpl, nullptr) << error;
    // Stored in the scene's `car`, since chase() measures from that node.
    s.car = engine::instantiate(*tmpl, {-80.0f, 0.8f, traffic::police::testing::kEastInnerLaneZ},
                                glm::angleAxis(1.5707963f, glm::vec3(0, 1, 0)));
    ASSERT_NE(s.car, nullptr);
    EXPECT_EQ(s.car->tag(), "PoliceCar");
    Node* muzzle = s.car->find("Muzzle");
    ASSERT_NE(muzzle, nullptr);
    EXPECT_NE(muzzle->getComponent<Halden::Skirmish::ProjectileLauncher>(), nullptr);
    // Looked up before the chase so that a missing node stops the test at once; its height is
    // checked after the drive.
    Node* wheel = s.car->find("WheelRL");
    ASSERT_NE(wheel, nullptr);
    const float seconds = s.chase(40.0f);
    std::printf("template chase: %.1f s of game time\n", seconds);
    EXPECT_GT(seconds, 0.0f) << "car at " << s.car->position().x << ", " << s.car->position().z;
    // The vehicle hangs its wheels and the siren sounds.
    EXPECT_LT(wheel->localPosition().y, -0.2f);
    auto* siren = s.car->getComponent<engine::audio::AudioSource>();
    ASSERT_NE(siren, nullptr);
    EXPECT_TRUE(siren->isPlaying());
    EXPECT_TRUE(siren->loop);
}

}  // namespace
}  // namespace traffic::police::testing
