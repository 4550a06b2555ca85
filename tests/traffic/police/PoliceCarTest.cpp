// A police car as the game runs it: nodes with a Rigidbody, a VehicleBody and the PoliceCar component
// in the test harness' runtime (real physics service), chasing the node tagged "Player" over the city's
// streets, with wheels that turn and steer and a light bar that flashes.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/physics/scene/VehicleBody.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/MaterialPropertyId.h"
#include "engine/testing/Harness.h"
#include "traffic/police/PoliceCar.h"

namespace traffic::police::testing {
namespace {

using engine::Node;

struct CarScene {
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
        ground->setLocalPosition({0, -0.5f, 0});
        ground->addComponent<engine::BoxCollider>()->setSize({600, 1, 600});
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
        robot->setLocalPosition({76.0f, 2.0f, 51.5f});
        robot->addComponent<engine::Rigidbody>()->setIsKinematic(true);
        robot->addComponent<engine::BoxCollider>()->setSize({2, 4, 2});

        car = scene->createRoot("Police");
        car->setLocalPosition({-80.0f, 0.8f, -46.25f});
        car->setLocalRotation(glm::angleAxis(1.5707963f, glm::vec3(0, 1, 0)));
        auto* body = car->addComponent<engine::Rigidbody>();
        body->setCenterOfMass({0, -0.25f, 0});
        body->setAngularDrag(0.2f);
        car->addComponent<engine::BoxCollider>()->setSize({1.8f, 0.7f, 4.4f});
        auto* vehicle = car->addComponent<engine::VehicleBody>();
        vehicle->setMass(1200.0f);
        const glm::vec3 mounts[] = {{0.8f, -0.1f, 1.35f}, {-0.8f, -0.1f, 1.35f}, {0.8f, -0.1f, -1.35f}, {-0.8f, -0.1f, -1.35f}};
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
            police->sirenLights.emplace_back(lamps.back());
        }
    }
    /// The lamp's emission (black until the siren first set it).
    glm::vec3 emission(int lamp) const {
        const auto id = engine::render::property::emissionColor();
        return lamps[lamp]->material.HasColor(id) ? glm::vec3(lamps[lamp]->material.GetColor(id)) : glm::vec3(0.0f);
    }
};

TEST(PoliceCar, ChasesThePlayerAcrossTheCityWithWheelsTurningAndLightsFlashing) {
    registerPoliceTypes();
    CarScene s;
    float steeredMost = 0.0f;
    bool sawA = false, sawB = false, sawBoth = false;
    const glm::vec3 feet = s.robot->position() - glm::vec3(0, 2.0f, 0);
    const bool reached = s.harness.runUntil(
        [&] {
            const glm::vec3 axle = s.wheels[0]->localRotation() * glm::vec3(1, 0, 0);
            steeredMost = std::max(steeredMost, std::abs(std::atan2(-axle.z, axle.x)));
            const bool a = glm::length(s.emission(0)) > 0.5f, b = glm::length(s.emission(1)) > 0.5f;
            sawA = sawA || (a && !b);
            sawB = sawB || (b && !a);
            sawBoth = sawBoth || (a && b);
            glm::vec3 gap = s.car->position() - feet;
            gap.y = 0;
            return glm::length(gap) < 6.0f;
        },
        40.0f);
    std::printf("chase in the runtime: %s after %.1f s of game time\n", reached ? "reached" : "not reached",
                s.harness.runtime().time().time);
    EXPECT_TRUE(reached) << "car at " << s.car->position().x << ", " << s.car->position().z;
    // The wheel nodes hang below their mounts, steered through the turns and rolled along.
    EXPECT_LT(s.wheels[0]->localPosition().y, -0.2f);
    EXPECT_GT(steeredMost, 0.2f);
    EXPECT_NEAR(std::atan2(-(s.wheels[2]->localRotation() * glm::vec3(1, 0, 0)).z,
                           (s.wheels[2]->localRotation() * glm::vec3(1, 0, 0)).x),
                0.0f, 1e-3f);
    // The lamps take turns, never lit together.
    EXPECT_TRUE(sawA);
    EXPECT_TRUE(sawB);
    EXPECT_FALSE(sawBoth);
    ASSERT_NE(s.car->getComponent<PoliceCar>()->driver(), nullptr);
}

}  // namespace
}  // namespace traffic::police::testing
