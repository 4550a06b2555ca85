#pragma once
// A small scene for the traffic tests: a ground, the T junction's road file and a TrafficManager
// of cars from the game's car template on it.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/Registration.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/testing/Harness.h"
#include "tests/traffic/TeeJunction.h"
#include "traffic/TrafficManager.h"

namespace traffic::testing {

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
                 const std::string& roadText = teeJunction().dump(), float wreckSeconds = 12.0f,
                 const std::string& roadFile = "")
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

}  // namespace traffic::testing
