#pragma once
// A live firing range: a pool manager, a shooter vehicle with its own body around the muzzle,
// target walls, and pooled shots whose hits are recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "combat/CombatTypes.h"
#include "combat/pooling/PoolManager.h"
#include "combat/projectiles/CollisionScanner.h"
#include "combat/projectiles/Projectile.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/render/scene/RenderService.h"
#include "engine/testing/Harness.h"

namespace Halden::Skirmish::testing {

inline engine::testing::Harness::Options withFrameTime(float frameTime) {
    engine::testing::Harness::Options o;
    o.frameTime = frameTime;
    return o;
}

struct ShotRange {
    engine::testing::Harness h;
    engine::Scene& scene;
    engine::Node* shooter = nullptr;
    Pooling::PoolManager* pools = nullptr;
    /// Colliders reported by the scanners of fired shots, in order.
    std::vector<const engine::Collider*> hits;

    explicit ShotRange(float frameTime = 1.0f / 60.0f)
        : h(withFrameTime(frameTime)), scene(h.runtime().activate(std::make_unique<engine::Scene>("Range"))) {
        registerCombatTypes();
        engine::registerPhysicsTypes();
        engine::render::registerRenderTypes();
        pools = scene.createRoot("Pools")->addComponent<Pooling::PoolManager>();
        shooter = scene.createRoot("Shooter");
        auto* body = shooter->addComponent<engine::Rigidbody>();
        body->setIsKinematic(true);
        shooter->addComponent<engine::BoxCollider>()->setSize({2, 2, 2});
        h.step();
    }

    engine::TemplateRef tmpl(const char* name) {
        std::string error;
        const engine::Template* t = h.content().findTemplate(name, error);
        EXPECT_NE(t, nullptr) << error;
        return engine::TemplateRef{t};
    }

    /// A static box wall across the firing line at distance `z`.
    engine::BoxCollider* wall(const char* name, float z, float thickness = 1.0f) {
        engine::Node* n = scene.createRoot(name);
        n->setPosition({0, 0, z});
        auto* box = n->addComponent<engine::BoxCollider>();
        box->setSize({6, 6, thickness});
        return box;
    }

    /// A pooled shot from the shooter's muzzle, owned by the shooter.
    engine::Node* fire(const engine::TemplateRef& shot) {
        engine::Node* n = pools->Get(shot, shooter->position(), shooter->rotation(), nullptr);
        n->getComponent<Projectile>()->SetSenderRootTransform(shooter);
        auto* scanner = n->getComponent<CollisionScanner>();
        if (std::find(watched_.begin(), watched_.end(), scanner) == watched_.end()) {
            watched_.push_back(scanner);
            scanner->onHitDetected.connect(
                [this](const engine::RaycastHit& hit) { hits.push_back(hit.collider); });
        }
        return n;
    }

private:
    std::vector<const CollisionScanner*> watched_;
};

}  // namespace Halden::Skirmish::testing
