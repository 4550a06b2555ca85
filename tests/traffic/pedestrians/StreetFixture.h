/*
 * Builds a small world that a test can run and question, with its measurements held in constants
 * that both the constructor and the position checks read, so a test judges against the same edges
 * that were built. Street adds the services, areas, colliders and manager in order, then builds
 * the navigation data once everything it depends on is in place, and steps one frame. After that a
 * test drives time through the harness, fills the manager's pool and flips the shared signal
 * between steps.
 */
#pragma once
// A street to walk: 60 x 60 m of ground, a road 8 m wide along x (z in -4..4) with one crossing at
// x = 0, and a shop block on the north pavement (x in -10..10, z in 8..12). A harness runs it with a
// navigation service, and a PedestrianManager on a root node with an empty pool the test fills.

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/scene/MeshCollider.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/testing/Harness.h"
#include "traffic/pedestrians/PedestrianManager.h"
#include "traffic/pedestrians/PedestrianTypes.h"

namespace traffic::pedestrians::testing {

inline constexpr float kRoadHalfWidth = 4.0f;
inline constexpr float kCrossingHalfWidth = 2.0f;
inline constexpr glm::vec3 kShopMin{-10.0f, 0.0f, 8.0f};
inline constexpr glm::vec3 kShopMax{10.0f, 4.0f, 12.0f};

// The bounds are strict, so a point at exactly z = 4 counts as pavement. Only z is looked at: the
// crossing is road too.
inline bool onRoad(const glm::vec3& p) {
    return p.z > -kRoadHalfWidth && p.z < kRoadHalfWidth;
}
// Seen from above, with height ignored. A point exactly on a wall's plane is outside.
inline bool insideShop(const glm::vec3& p) {
    return p.x > kShopMin.x && p.x < kShopMax.x && p.z > kShopMin.z && p.z < kShopMax.z;
}

/// Walk or don't walk, as the test says.
struct SwitchedSignal final : WalkSignals {
    // Read at every query, whatever the crossing or time asked about, so a change made between
    // steps counts from the next query on.
    bool walk = true;
    WalkSignal walkSignalFor(int, double) const override {
        return walk ? WalkSignal::Walk : WalkSignal::DontWalk;
    }
};

class Street {
public:
    explicit Street(std::uint64_t seed = engine::Random::kDefaultSeed, int density = 0)
        : harness_(options(seed)) {
        engine::registerPhysicsTypes();
        registerPedestrianTypes();
        engine::Runtime& rt = harness_.runtime();
        nav_ = rt.addService(std::make_unique<engine::NavigationService>());
        scene_ = &rt.activate(std::make_unique<engine::Scene>("Street"));
        using engine::nav::AreaType;
        using engine::nav::NavArea;
        // A strip takes its centre line and full width, hence the doubled half widths: the road
        // covers z -4..4, and the crossing x -2..2 inside it.
        nav_->setAreas({NavArea::strip({-30, 0, 0}, {30, 0, 0}, 2 * kRoadHalfWidth, AreaType::Road),
                        NavArea::strip({0, 0, -kRoadHalfWidth}, {0, 0, kRoadHalfWidth},
                                       2 * kCrossingHalfWidth, AreaType::Crossing)});
        engine::Node* level = scene_->createRoot("Level");
        level->createChild("Ground")->addComponent<engine::MeshCollider>()->setShape(
            engine::MeshColliderShape::Plane, {60.0f, 0.0f, 60.0f});
        engine::Node* shop = level->createChild("Shop");
        // The corners give a centre of (0, 2, 10) and a size of (20, 4, 4), so the block stands on
        // the ground.
        shop->setLocalPosition((kShopMin + kShopMax) * 0.5f);
        shop->addComponent<engine::BoxCollider>()->setSize(kShopMax - kShopMin);
        engine::Node* people = scene_->createRoot("People");
        manager_ = people->addComponent<PedestrianManager>();
        manager_->density = density;
        manager_->pool = 24;
        // The same crossing as the area above, but as x, z pairs and with its half width, so the
        // two must change together.
        manager_->setCrossings({CrossingStrip{{0, -kRoadHalfWidth}, {0, kRoadHalfWidth}, kCrossingHalfWidth}},
                               &signal_);
        // Must follow the areas and colliders.
        nav_->buildNow(rt);
        harness_.step();
    }

    engine::testing::Harness& harness() { return harness_; }
    engine::Scene& scene() { return *scene_; }
    engine::NavigationService& nav() { return *nav_; }
    PedestrianManager& manager() { return *manager_; }
    SwitchedSignal& signal() { return signal_; }

    // The person is dereferenced unchecked, so the slot must already hold one.
    glm::vec3 positionOf(int slot) const { return manager_->person(slot)->position(); }

private:
    static engine::testing::Harness::Options options(std::uint64_t seed) {
        engine::testing::Harness::Options o;
        o.registerScenes = false;
        o.seed = seed;
        return o;
    }

    engine::testing::Harness harness_;
    engine::NavigationService* nav_ = nullptr;
    engine::Scene* scene_ = nullptr;
    PedestrianManager* manager_ = nullptr;
    SwitchedSignal signal_;
};

}  // namespace traffic::pedestrians::testing
