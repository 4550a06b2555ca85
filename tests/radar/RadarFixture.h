#pragma once
// A live scene with physics and a trackable register, and helpers that place trackables,
// trackers and buildings, for the radar tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/Team.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"
#include "radar/RadarTypes.h"
#include "radar/SightCache.h"
#include "radar/Trackable.h"
#include "radar/TrackableSceneManager.h"
#include "radar/Tracker.h"

namespace Halden::Skirmish::Radar::testing {

class RadarFixture : public ::testing::Test {
protected:
    RadarFixture() {
        registerRadarTypes();
        physics_ = runtime_.addService(std::make_unique<engine::PhysicsService>());
        scene_ = &runtime_.activate(std::make_unique<engine::Scene>("Radar"));
        manager_ = scene_->createRoot("Radar")->addComponent<TrackableSceneManager>();
        enemy_.hostileTeams = {&friendly_};
        friendly_.hostileTeams = {&enemy_};
    }

    void frame() { runtime_.frame(1.0f / 60.0f); }
    /// Frames for one line-of-sight refresh interval, the longest a remembered answer stands.
    void sightInterval() {
        for (double end = engine::Time::time() + SightCache::kRefreshInterval; engine::Time::time() < end;)
            frame();
    }

    /// A root trackable of `team` at `position`; with `body`, a kinematic body and a 2 m box.
    Trackable* target(const std::string& name, glm::vec3 position, Team* team, bool body = false,
                      TrackableType type = TrackableType::Ship) {
        engine::Node* n = scene_->createRoot(name);
        n->setPosition(position);
        if (body) {
            n->addComponent<engine::BoxCollider>()->setSize(glm::vec3(2.0f));
            n->addComponent<engine::Rigidbody>()->setIsKinematic(true);
        }
        auto* t = n->addComponent<Trackable>();
        t->team = team;
        t->trackableType = type;
        t->trackingBounds.size = glm::vec3(2.0f);
        return t;
    }

    /// A tracker tracking `teams` (every type) on a new root at `position`.
    Tracker* tracker(glm::vec3 position, std::vector<Team*> teams, float range = 500.0f) {
        engine::Node* n = scene_->createRoot("Tracker");
        n->setPosition(position);
        auto* t = n->addComponent<Tracker>();
        t->trackableTeams = std::move(teams);
        t->range = range;
        return t;
    }

    /// Static geometry (no body): a box of `size` centred at `center`.
    engine::Node* building(glm::vec3 center, glm::vec3 size) {
        engine::Node* n = scene_->createRoot("Building");
        n->setPosition(center);
        n->addComponent<engine::BoxCollider>()->setSize(size);
        return n;
    }

    /// Records the tracker's start and stop events as "+name" and "-name".
    void watch(Tracker& t) {
        t.onStartedTracking.connect([this](Trackable* x) { journal_.push_back("+" + name(x)); });
        t.onStoppedTracking.connect([this](Trackable* x) { journal_.push_back("-" + name(x)); });
    }
    static std::string name(const Trackable* t) { return t ? t->node()->name() : "none"; }
    static std::vector<std::string> names(const std::vector<engine::Ref<Trackable>>& list) {
        std::vector<std::string> out;
        for (const auto& t : list)
            out.push_back(name(t.get()));
        return out;
    }

    engine::Runtime runtime_;
    engine::PhysicsService* physics_ = nullptr;
    engine::Scene* scene_ = nullptr;
    TrackableSceneManager* manager_ = nullptr;
    Team friendly_;
    Team enemy_;
    Team neutral_;
    std::vector<std::string> journal_;
};

}  // namespace Halden::Skirmish::Radar::testing
