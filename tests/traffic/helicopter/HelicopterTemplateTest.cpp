// The helicopter as levels place it: the generated template builds cleanly, its parts are wired to
// the controller, and a copy shown 150 m out finds the player's robot by its tag, flies in and
// circles with its light on it.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <string>

#include "engine/audio/AudioService.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/render/scene/RenderService.h"
#include "engine/testing/Harness.h"
#include "radar/RadarTypes.h"
#include "radar/TrackableSceneManager.h"
#include "traffic/helicopter/HelicopterController.h"
#include "traffic/helicopter/HelicopterTypes.h"

namespace {

// The component types are registered before the template is looked up and built, because the
// template refers to them. The rest follows a level's order: place the helicopter, hide it, then
// show it and let it find its target.
TEST(HelicopterTemplate, ACopyShownAtTheEdgeCirclesThePlayerWithItsLightOnThem) {
    registerHelicopterTypes();
    Halden::Skirmish::Radar::registerRadarTypes();  // its radar trackable
    engine::registerPhysicsTypes();
    engine::render::registerRenderTypes();
    engine::audio::registerAudioTypes();
    engine::testing::Harness::Options options;
    options.registerScenes = false;
    engine::testing::Harness h(options);
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("City"));
    scene.createRoot("Radar")->addComponent<Halden::Skirmish::Radar::TrackableSceneManager>();
    // A search by tag that took the first match without asking whether it is active would settle
    // on this robot, and the target check near the end would fail.
    engine::Node* unchosen = scene.createRoot("Robot0");  // placed first, and hidden
    unchosen->setTag("Player");
    unchosen->setActive(false);
    engine::Node* player = scene.createRoot("Robot1");
    player->setTag("Player");
    player->setPosition(glm::vec3(10.0f, 0.0f, -20.0f));

    // The capture starts before the template is loaded, so warnings from loading, building and
    // flying all count in the last check.
    engine::log::Capture log;
    std::string error;
    const engine::Template* t = h.content().findTemplate("vehicles/helicopter", error);
    ASSERT_NE(t, nullptr) << error;
    // The player stands at x 10 and z -20, so the helicopter starts exactly 150 m away on the
    // level and 40 m up.
    engine::Node* heli = engine::instantiate(*t, glm::vec3(160.0f, 40.0f, -20.0f), glm::quat(1, 0, 0, 0));
    ASSERT_NE(heli, nullptr);
    // It is hidden before the first step, so the controller has not yet looked for a player and
    // its target is still empty when that is checked below.
    heli->setActive(false);
    auto* controller = heli->getComponent<HelicopterController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->mainRotor.get(), heli->find("MainRotor"));
    EXPECT_EQ(controller->tailRotor.get(), heli->find("TailRotor"));
    EXPECT_EQ(controller->beam.get(), heli->find("Searchlight/Beam"));
    ASSERT_NE(heli->getComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(heli->getComponent<engine::Rigidbody>()->isKinematic());

    EXPECT_FALSE(controller->target) << "the template names no target";
    heli->setActive(true);
    ASSERT_TRUE(h.runUntil([&] { return controller->isCircling(); }, 22.0f));
    h.advance(5.0f);
    const glm::vec3 d = heli->position() - player->position();
    // Height and level distance are checked apart, because a single distance could hide a flight
    // that is too low and too wide at once.
    EXPECT_NEAR(d.y, controller->orbitHeight, 2.0f);
    EXPECT_NEAR(glm::length(glm::vec2(d.x, d.z)), controller->orbitRadius, 3.0f);
    EXPECT_EQ(controller->target.get(), player) << "the active robot tagged Player";
    engine::Node* light = controller->searchlight.get();
    EXPECT_LT(engine::angleBetween(light->forward(), player->position() - light->position()), 2.0f);
    EXPECT_EQ(log.countAtLeast(engine::log::Level::Warn), 0)
        << (log.records().empty() ? "" : log.records().front().message);
}

}  // namespace
