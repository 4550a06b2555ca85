// The traffic in a scene: the manager builds its cars from the vehicle templates, drives them on
// a small road file against the real physics world, stops them for bodies, blows up and clears
// destroyed ones, lives through a broken road file, and plays the same for the same seed.

#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "combat/Damageable.h"
#include "combat/Vehicle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/render/scene/MaterialPropertyId.h"
#include "engine/render/scene/ModelRenderer.h"
#include "engine/testing/GameStateHash.h"
#include "engine/testing/Harness.h"
#include "tests/traffic/TrafficScene.h"
#include "traffic/TrafficCarBody.h"
#include "traffic/TrafficLight.h"
#include "traffic/TrafficManager.h"

namespace traffic {
namespace {

using traffic::testing::TempFile;
using traffic::testing::TrafficScene;

// Each slot of the flow is paired with the body the manager gives for the same slot number, so the
// test checks both directions: an active car must have a body, an inactive one must have none. The
// six seconds give cars time to appear and their wheels time to roll.
TEST(TrafficScene, CarsAppearFromTheTemplatesAndDriveTheirLanesWithTurningWheels) {
    TrafficScene s(3);
    ASSERT_TRUE(s.manager->flow());
    EXPECT_GT(s.manager->pooledCars(), 0);
    s.h.advance(6.0f);
    ASSERT_GE(s.flow().activeCount(), 2);
    int shown = 0;
    for (std::size_t slot = 0; slot < s.flow().cars().size(); ++slot) {
        const TrafficCar& car = s.flow().cars()[slot];
        TrafficCarBody* body = s.manager->carBody(static_cast<int>(slot));
        if (!car.active) {
            EXPECT_EQ(body, nullptr);
            continue;
        }
        ASSERT_NE(body, nullptr);
        const engine::Node& node = *body->node();
        EXPECT_TRUE(node.activeInHierarchy());
        EXPECT_TRUE(node.compareTag("TrafficCar"));
        // The body stands where the flow has the car, turned along its heading.
        EXPECT_LT(glm::distance(node.position(), car.position), 0.05f);
        // Both vectors have unit length, so a dot product above 0.99 means the body points within
        // about 8 degrees of the car's heading.
        EXPECT_GT(glm::dot(node.forward(), car.heading), 0.99f);
        ASSERT_TRUE(body->wheelRearLeft);
        // The dot product of two unit quaternions is the cosine of half the angle between them,
        // and 0.9999 stands for about 1.6 degrees of turn. The absolute value is needed because a
        // quaternion and its negative are the same rotation.
        EXPECT_LT(std::abs(glm::dot(body->wheelRearLeft->localRotation(), glm::quat(1, 0, 0, 0))), 0.9999f)
            << "the wheels have turned";
        ++shown;
    }
    EXPECT_EQ(shown, s.flow().activeCount());
}

// With -1 the scene adds no cars of its own, so the placed car is the only one and nothing but the
// crate can stop it. The lane runs towards positive x, which is why the nose is the car's x plus
// half its length.
TEST(TrafficScene, ACarStopsForABodyOnItsLaneAndDrivesOnWhenItIsMoved) {
    TrafficScene s(-1);
    const int slot = s.flow().place(s.lane("WJ"), 0.0f, 10.0f);
    engine::Node* crate = s.scene.createRoot("Crate");
    crate->setPosition({-25.0f, 1.0f, 2.0f});
    crate->addComponent<engine::Rigidbody>()->setMass(50.0f);
    // At 2 m tall and centred at y 1 the crate stands on the ground, and its near face is at x
    // -25.75, half its 1.5 m width before its centre.
    crate->addComponent<engine::BoxCollider>()->setSize({1.5f, 2.0f, 1.5f});
    s.h.advance(8.0f);
    const TrafficCar& car = s.flow().cars()[slot];
    const float nose = car.position.x + car.length * 0.5f;
    EXPECT_LT(car.speed, 0.1f) << "nose " << nose << " crate " << crate->position().x << ","
                               << crate->position().y;
    // The two bounds bracket the gap: the nose must lie between x -31 and -25.75, so the car halts
    // at most 5.25 m before the crate's near face and does not touch it.
    EXPECT_LT(nose, -25.0f - 0.75f) << "stopped short of the crate";
    EXPECT_GT(nose, -25.0f - 6.0f) << "close behind it";
    // A car that pushed the 50 kg crate ahead of it could also end up slow and close behind it, so
    // the crate's own position is checked as well.
    EXPECT_NEAR(crate->position().x, -25.0f, 0.1f) << "not pushed along";
    // Only z changes, from 2 to 30. The crate keeps its x, so the car can pass x -20 only if it
    // notices that its lane is clear.
    crate->getComponent<engine::Rigidbody>()->setPosition({-25.0f, 1.0f, 30.0f});
    s.h.advance(4.0f);
    EXPECT_GT(s.flow().cars()[slot].position.x, -20.0f) << "drove on once the way was clear";
}

// Matches part of the clip's name, so variants of one sound count together. Records without a clip
// are skipped, and each match adds one because the bool converts to 0 or 1. The count covers all
// the records the harness holds, not just those since the last call.
int timesPlayed(engine::testing::Harness& h, const char* clip) {
    int n = 0;
    const auto& plays = h.audio().records();
    for (std::size_t i = 0; i < plays.size(); ++i)
        n += plays[i].clip && plays[i].clip->name().find(clip) != std::string::npos;
    return n;
}

int explosionsPlayed(engine::testing::Harness& h) {
    return timesPlayed(h, "explosion");
}

// The car starts at rest 10 m along its lane and the mech comes at it from the side, along z, so
// the stop comes from being hit and not from something standing ahead.
TEST(TrafficScene, ACarAMechRunsIntoStandsAndHonksOnceThenDrivesOn) {
    TrafficScene s(-1);
    const int slot = s.flow().place(s.lane("WJ"), 10.0f, 0.0f);
    s.manager->bumpedSeconds = 2.0f;
    s.h.step(2);
    const glm::vec3 car = s.flow().cars()[slot].position;
    engine::Node* mech = s.scene.createRoot("Mech");
    mech->setPosition(car + glm::vec3(0.0f, 1.2f, 4.0f));
    auto* body = mech->addComponent<engine::Rigidbody>();
    body->setMass(8000.0f);
    mech->addComponent<engine::BoxCollider>()->setSize({1.5f, 2.4f, 1.5f});
    mech->addComponent<Halden::Skirmish::Vehicle>();
    bool held = false;
    for (int frame = 0; frame < 60 && !held; ++frame) {
        // The velocity is set again before each step because the contact and the physics would
        // otherwise slow the mech. At 5 m/s the 60 frames cover up to 5 m, enough for the 4 m
        // between the centres.
        body->setVelocity({0.0f, 0.0f, -5.0f});
        s.h.step();
        held = s.flow().cars()[slot].held;
    }
    EXPECT_TRUE(held) << "stopped where the mech hit it";
    s.h.advance(0.5f);
    // The mech stays beside the car for this half second, so a horn tied to each step of contact
    // would be counted several times.
    EXPECT_EQ(timesPlayed(s.h, "car_horn"), 1) << "the horn, once for one bump";
    EXPECT_TRUE(s.flow().cars()[slot].held);
    mech->getComponent<engine::Rigidbody>()->setPosition(car + glm::vec3(0.0f, 1.2f, 30.0f));
    // Three seconds outlast the 2 s set in bumpedSeconds even if they are counted from the mech's
    // removal, which leaves time to drive from 10 m to beyond 12 m along the lane.
    s.h.advance(3.0f);
    EXPECT_FALSE(s.flow().cars()[slot].held);
    EXPECT_GT(s.flow().cars()[slot].along, 12.0f) << "driving again";
}

TEST(TrafficScene, TheLightsShowTheirApproachsSignalAndStayDarkWithoutTraffic) {
    // Builds a light for the west lane with three separate lamps, so that each lamp's material can
    // be read on its own.
    auto pole = [](TrafficScene& s) {
        engine::Node* n = s.scene.createRoot("Pole");
        auto* light = n->addComponent<TrafficLight>();
        light->lane = "WJ";
        engine::render::ModelRenderer* lamps[3];
        for (int i = 0; i < 3; ++i)
            lamps[i] =
                n->createChild("Lamp" + std::to_string(i))->addComponent<engine::render::ModelRenderer>();
        light->red = engine::Ref<engine::render::ModelRenderer>(lamps[0]);
        light->amber = engine::Ref<engine::render::ModelRenderer>(lamps[1]);
        light->green = engine::Ref<engine::render::ModelRenderer>(lamps[2]);
        return light;
    };
    // Gives one digit per lamp in the order red, amber, green, so "001" is green alone. Only the
    // red channel of the emission is read, for the green lamp too, so its glow must have more than
    // 0.1 of red in it.
    auto glowing = [](const TrafficLight& light) {
        std::string out;
        for (const auto* lamp : {light.red.get(), light.amber.get(), light.green.get()})
            out += lamp->material.GetColor(engine::render::property::emissionColor()).r > 0.1f ? "1" : "0";
        return out;
    };
    TrafficScene s(-1);
    TrafficLight* light = pole(s);  // finds the manager beside it
    // The west approach: green for 14 s, amber for 3, then red until the north arm is done.
    const std::pair<float, const char*> moments[] = {
        {1.0f, "001"}, {14.5f, "010"}, {18.0f, "100"}, {38.0f, "001"}};
    // The moments must rise, since one scene runs through all of them and its time is not set
    // back. Each lies clear of a change: 14.5 is half a second into amber, and 18 is one second
    // into red.
    for (const auto& [at, lit] : moments) {
        s.h.runUntil([&] { return s.manager->stepTime() >= at; }, 60.0f);
        // One more step lets the light take up the signal for the time just reached.
        s.h.step();
        EXPECT_EQ(glowing(*light), lit) << "at " << at << " s";
        EXPECT_EQ(light->shown(), static_cast<int>(s.flow().signalFor(s.lane("WJ"), s.manager->stepTime())));
    }

    nlohmann::json broken = traffic::testing::teeJunction();
    broken["junctions"][0]["connections"] = nlohmann::json::array();
    // The scene reads the road file while it is being built, so the log is silenced just around
    // the constructor. The level holds for the whole program and has to be put back for the tests
    // that follow.
    engine::log::setLevel(engine::log::Level::Off);
    TrafficScene without(-1, engine::Random::kDefaultSeed, broken.dump());
    engine::log::setLevel(engine::log::Level::Info);
    TrafficLight* dark = pole(without);
    without.h.advance(1.0f);
    EXPECT_EQ(glowing(*dark), "000");
}

TEST(TrafficScene, ADestroyedCarExplodesOnceStandsBurningAndIsClearedForReuse) {
    TrafficScene s(-1, engine::Random::kDefaultSeed, traffic::testing::teeJunction().dump(), 1.0f);
    const int slot = s.flow().place(s.lane("WJ"), 5.0f, 8.0f);
    s.h.step(5);
    TrafficCarBody* body = s.manager->carBody(slot);
    ASSERT_NE(body, nullptr);
    // The node is kept because carBody() gives null once the slot is inactive. The pointer stays
    // usable after the clearing because the pool hides the node instead of deleting it.
    engine::Node* node = body->node();
    const int pooled = s.manager->pooledCars();
    body->damageable->Damage(1000.0f, node->position(), nullptr, nullptr);
    s.h.step(2);
    body->damageable->Damage(1000.0f, node->position(), nullptr, nullptr);  // a second hit on the wreck
    // The checks fall on both sides of the wreck's time: about 0.5 s after the first hit it still
    // stands, and by about 1.5 s it is gone.
    s.h.advance(0.5f);
    EXPECT_EQ(explosionsPlayed(s.h), 1);
    EXPECT_TRUE(s.flow().cars()[slot].active) << "the wreck stays on the road a while";
    EXPECT_EQ(s.flow().cars()[slot].speed, 0.0f);
    s.h.advance(1.0f);
    EXPECT_FALSE(s.flow().cars()[slot].active) << "cleared after its time";
    EXPECT_FALSE(node->activeSelf());
    EXPECT_EQ(explosionsPlayed(s.h), 1);
    // The node comes back as a new, whole car.
    const int again = s.flow().place(s.lane("EJ"), 0.0f, 8.0f);
    s.h.step(2);
    ASSERT_NE(s.manager->carBody(again), nullptr);
    EXPECT_EQ(s.manager->carBody(again)->node(), node);
    EXPECT_FALSE(s.manager->carBody(again)->damageable->Destroyed());
    // An unchanged pool size shows that the second car reused a pooled node and that no extra one
    // was built.
    EXPECT_EQ(s.manager->pooledCars(), pooled);
}

TEST(TrafficScene, ABrokenRoadFileIsNamedErrorByErrorAndTheSceneGoesOnWithoutTraffic) {
    nlohmann::json broken = traffic::testing::teeJunction();
    broken["lanes"][1]["from"] = "E";  // JE no longer leaves the junction: WJ's exit leads nowhere
    engine::log::setLevel(engine::log::Level::Off);
    TrafficScene s(3, engine::Random::kDefaultSeed, broken.dump());
    engine::log::setLevel(engine::log::Level::Info);
    // A rejected file leaves the manager without a flow, so the pointer is compared with null here
    // and the test makes no use of s.flow().
    EXPECT_EQ(s.manager->flow(), nullptr);
    ASSERT_FALSE(s.manager->roadErrors().empty());
    for (const std::string& e : s.manager->roadErrors())
        EXPECT_NE(e.find("tee.json"), std::string::npos) << e;
    EXPECT_EQ(s.manager->pooledCars(), 0);
    s.h.advance(2.0f);
    EXPECT_EQ(s.h.runtime().activeScene(), &s.scene);
}

TEST(TrafficScene, TwoFreshRunsWithTrafficGiveTheSameGameAndAnotherSeedAnother) {
    // One road file for every run: its name is part of the manager's state.
    const TempFile roads("shared.json", traffic::testing::teeJunction().dump());
    // Each run builds its own scene and returns plain results, so the scene is gone before the
    // next run starts.
    auto run = [&roads](std::uint64_t seed) {
        TrafficScene s(4, seed, "{}", 12.0f, roads.path());
        s.h.advance(12.0f);
        return std::make_pair(engine::testing::describeGameState(s.h.runtime()), s.flow().stateHash());
    };
    // The initialisers run from left to right. The second run with seed 21 therefore follows a
    // finished one, and anything left behind by the first would show up as a difference.
    const auto first = run(21), second = run(21), other = run(22);
    // A null result means that the two states agree; otherwise the part found names what differs
    // in the failure message.
    const engine::testing::StatePart* d = engine::testing::firstDifference(first.first, second.first);
    EXPECT_EQ(d, nullptr) << (d ? d->what : "");
    EXPECT_EQ(first.second, second.second);
    EXPECT_NE(first.second, other.second);
}

}  // namespace
}  // namespace traffic
