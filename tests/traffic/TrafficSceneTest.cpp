// The traffic in a scene: the manager builds its cars from the vehicle templates, drives them on
// a small road file against the real physics world, stops them for bodies, blows up and clears
// destroyed ones, lives through a broken road file, and plays the same for the same seed.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "app/Registration.h"
#include "combat/Damageable.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/testing/GameStateHash.h"
#include "engine/testing/Harness.h"
#include "tests/traffic/TeeJunction.h"
#include "traffic/TrafficCarBody.h"
#include "traffic/TrafficLight.h"
#include "traffic/TrafficManager.h"

namespace traffic {
namespace {

/// A file of its own per process and name, removed with the fixture.
class TempFile {
public:
    TempFile(const std::string& name, const std::string& text) {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("ironstride-traffic-" + std::to_string(::getpid()) +
                                                          "-" + std::to_string(seed()) + "-" + name);
        std::ofstream(path_) << text;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

/// A ground, the T junction's road file and a TrafficManager of cars on it.
struct TrafficScene {
    engine::testing::Harness h;
    engine::Scene& scene;
    TempFile roads;
    TrafficManager* manager = nullptr;

    TrafficScene(int density, std::uint64_t seed = engine::Random::kDefaultSeed,
                 const std::string& roadText = traffic::testing::teeJunction().dump(),
                 float wreckSeconds = 12.0f, const std::string& roadFile = "")
        : h(options(seed)),
          scene(h.runtime().activate(std::make_unique<engine::Scene>("Traffic"))),
          roads("tee.json", roadText) {
        app::registerAllTypes();
        engine::Node* ground = scene.createRoot("Ground");
        ground->addComponent<engine::BoxCollider>()->setSize({120, 1, 120});
        ground->setPosition({0, -0.5f, 0});
        engine::Node* traffic = scene.createRoot("Traffic");
        manager = traffic->addComponent<TrafficManager>();
        manager->roads = roadFile.empty() ? roads.path() : roadFile;
        manager->density = density;
        manager->capacity = 6;
        manager->wreckSeconds = wreckSeconds;
        std::string error;
        const engine::Template* car = h.content().findTemplate("vehicles/ambient_car", error);
        EXPECT_TRUE(car) << error;
        manager->cars = {{engine::TemplateRef{car}, 1.0f, 4.4f}};
        h.step();
    }

    static engine::testing::Harness::Options options(std::uint64_t seed) {
        engine::testing::Harness::Options o;
        o.seed = seed;
        return o;
    }
    TrafficFlow& flow() { return *manager->flow(); }
    int lane(const char* id) { return flow().graph().findLane(id); }
};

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
        EXPECT_GT(glm::dot(node.forward(), car.heading), 0.99f);
        ASSERT_TRUE(body->wheelRearLeft);
        EXPECT_LT(std::abs(glm::dot(body->wheelRearLeft->localRotation(), glm::quat(1, 0, 0, 0))), 0.9999f)
            << "the wheels have turned";
        ++shown;
    }
    EXPECT_EQ(shown, s.flow().activeCount());
}

TEST(TrafficScene, ACarStopsForABodyOnItsLaneAndDrivesOnWhenItIsMoved) {
    TrafficScene s(-1);
    const int slot = s.flow().place(s.lane("WJ"), 0.0f, 10.0f);
    engine::Node* crate = s.scene.createRoot("Crate");
    crate->setPosition({-25.0f, 1.0f, 2.0f});
    crate->addComponent<engine::Rigidbody>()->setMass(50.0f);
    crate->addComponent<engine::BoxCollider>()->setSize({1.5f, 2.0f, 1.5f});
    s.h.advance(8.0f);
    const TrafficCar& car = s.flow().cars()[slot];
    const float nose = car.position.x + car.length * 0.5f;
    EXPECT_LT(car.speed, 0.1f) << "nose " << nose << " crate " << crate->position().x << ","
                               << crate->position().y;
    EXPECT_LT(nose, -25.0f - 0.75f) << "stopped short of the crate";
    EXPECT_GT(nose, -25.0f - 6.0f) << "close behind it";
    EXPECT_NEAR(crate->position().x, -25.0f, 0.1f) << "not pushed along";
    crate->getComponent<engine::Rigidbody>()->setPosition({-25.0f, 1.0f, 30.0f});
    s.h.advance(4.0f);
    EXPECT_GT(s.flow().cars()[slot].position.x, -20.0f) << "drove on once the way was clear";
}

int explosionsPlayed(engine::testing::Harness& h) {
    int n = 0;
    const auto& plays = h.audio().records();
    for (std::size_t i = 0; i < plays.size(); ++i)
        n += plays[i].clip && plays[i].clip->name().find("explosion") != std::string::npos;
    return n;
}

TEST(TrafficScene, ADestroyedCarExplodesOnceStandsBurningAndIsClearedForReuse) {
    TrafficScene s(-1, engine::Random::kDefaultSeed, traffic::testing::teeJunction().dump(), 1.0f);
    const int slot = s.flow().place(s.lane("WJ"), 5.0f, 8.0f);
    s.h.step(5);
    TrafficCarBody* body = s.manager->carBody(slot);
    ASSERT_NE(body, nullptr);
    engine::Node* node = body->node();
    const int pooled = s.manager->pooledCars();
    body->damageable->Damage(1000.0f, node->position(), nullptr, nullptr);
    s.h.step(2);
    body->damageable->Damage(1000.0f, node->position(), nullptr, nullptr);  // a second hit on the wreck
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
    EXPECT_EQ(s.manager->pooledCars(), pooled);
}

TEST(TrafficScene, ABrokenRoadFileIsNamedErrorByErrorAndTheSceneGoesOnWithoutTraffic) {
    nlohmann::json broken = traffic::testing::teeJunction();
    broken["lanes"][1]["from"] = "E";  // JE no longer leaves the junction: WJ's exit leads nowhere
    engine::log::setLevel(engine::log::Level::Off);
    TrafficScene s(3, engine::Random::kDefaultSeed, broken.dump());
    engine::log::setLevel(engine::log::Level::Info);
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
    auto run = [&roads](std::uint64_t seed) {
        TrafficScene s(4, seed, "{}", 12.0f, roads.path());
        s.h.advance(12.0f);
        return std::make_pair(engine::testing::describeGameState(s.h.runtime()), s.flow().stateHash());
    };
    const auto first = run(21), second = run(21), other = run(22);
    const engine::testing::StatePart* d = engine::testing::firstDifference(first.first, second.first);
    EXPECT_EQ(d, nullptr) << (d ? d->what : "");
    EXPECT_EQ(first.second, second.second);
    EXPECT_NE(first.second, other.second);
}

}  // namespace
}  // namespace traffic
