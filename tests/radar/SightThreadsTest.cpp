// Radar line of sight runs on the physics world's batched rays: the same moving fight tracks the same
// targets, frame by frame, whether the batches run on one thread or are shared between two.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/Team.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/WorldSettings.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "radar/RadarTypes.h"
#include "radar/Trackable.h"
#include "radar/TrackableSceneManager.h"
#include "radar/Tracker.h"

namespace Halden::Skirmish::Radar {
namespace {

struct Fight {
    std::vector<std::string> trace;  ///< per frame and tracker, the IDs tracked
    std::uint64_t helpedChunks = 0;  ///< chunks of rays the other thread ran
};

// Blocks of buildings, 80 targets circling among them and 40 radars with line of sight; every batch
// shared when there are two threads.
Fight fight(int threads) {
    registerRadarTypes();
    engine::Runtime runtime;
    engine::physics::WorldSettings settings;
    settings.threadCount = threads;
    settings.batchShareWork = 0;
    auto* physics = runtime.addService(std::make_unique<engine::PhysicsService>(settings));
    engine::Scene& scene = runtime.activate(std::make_unique<engine::Scene>("Sight"));
    scene.createRoot("Radar")->addComponent<TrackableSceneManager>();
    Team red, blue;
    for (int x = -200; x < 200; x += 50) {
        for (int z = -200; z < 200; z += 50) {
            engine::Node* b = scene.createRoot("Building");
            b->setPosition({x + 25.0f, 10.0f, z + 25.0f});
            b->addComponent<engine::BoxCollider>()->setSize({20, 20, 20});
        }
    }
    std::vector<engine::Node*> movers;
    for (int i = 0; i < 80; ++i) {
        engine::Node* n = scene.createRoot("Target");
        auto* t = n->addComponent<Trackable>();
        t->team = i % 2 ? &red : &blue;
        movers.push_back(n);
    }
    std::vector<Tracker*> radars;
    for (int i = 0; i < 40; ++i) {
        engine::Node* n = scene.createRoot("Tracker");
        const float a = 0.157f * static_cast<float>(i);
        n->setPosition({180.0f * std::cos(a), 3.0f, 180.0f * std::sin(a)});
        auto* t = n->addComponent<Tracker>();
        t->range = 300.0f;
        t->lineOfSight = true;
        t->trackableTeams = {i % 2 ? &blue : &red};
        radars.push_back(t);
    }
    Fight out;
    for (int frame = 0; frame < 90; ++frame) {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const float a = 0.05f * static_cast<float>(frame) + 0.3f * static_cast<float>(i);
            const float r = 40.0f + 2.0f * static_cast<float>(i);
            movers[i]->setPosition({r * std::cos(a), 2.0f, r * std::sin(a)});
        }
        runtime.frame(1.0f / 60.0f);
        for (Tracker* t : radars) {
            std::string ids;
            for (const auto& target : t->targets)
                ids += std::to_string(target->trackableID) + ",";
            out.trace.push_back(std::move(ids));
        }
    }
    out.helpedChunks = physics->world().stats().helpedChunks;
    return out;
}

TEST(SightThreads, OneAndTwoThreadsTrackTheSameTargetsEveryFrame) {
    const Fight alone = fight(1);
    const Fight shared = fight(2);
    ASSERT_EQ(alone.trace.size(), shared.trace.size());
    std::size_t tracked = 0;
    for (std::size_t i = 0; i < alone.trace.size(); ++i) {
        ASSERT_EQ(alone.trace[i], shared.trace[i]) << "frame " << i / 40 << ", radar " << i % 40;
        tracked += alone.trace[i].empty() ? 0 : 1;
    }
    EXPECT_GT(tracked, alone.trace.size() / 2) << "the radars should see something";
    EXPECT_EQ(alone.helpedChunks, 0u);
    EXPECT_GT(shared.helpedChunks, 0u) << "the second thread never ran a chunk of rays";
}

}  // namespace
}  // namespace Halden::Skirmish::Radar
