// Queries through the service and the static front: components in the hits, distance order, layer masks
// and trigger options, compound children, and colliders that follow their node's moves and scale.

#include <gtest/gtest.h>

#include "PhysicsSceneFixture.h"
#include "engine/physics/scene/Physics.h"

namespace engine::testing {
namespace {

using physics::layerBit;

class SceneQueries : public PhysicsScene {
protected:
    // Along +z from the origin: boxes at z = 5 (layer 0), 10 (layer 8), 15 (layer 2, ignored by
    // default), a trigger at 20, and a body at 25 with two child colliders, one of them off the ray.
    SceneQueries() {
        add("Near", 5, 0);
        add("Layer8", 10, 8);
        add("IgnoreRaycast", 15, physics::kIgnoreRaycastLayer);
        add("Trigger", 20, 0)->setIsTrigger(true);
        Node* body = node("Body", {0, 0, 25});
        body->addComponent<Rigidbody>()->setUseGravity(false);
        node("OnRay", {0, 0, 0}, body)->addComponent<SphereCollider>();
        node("OffRay", {3, 0, 0}, body)->addComponent<SphereCollider>();
    }
    BoxCollider* add(const std::string& name, float z, int layer) {
        Node* n = node(name, {0, 0, z});
        n->setLayer(layer);
        return n->addComponent<BoxCollider>();
    }
    std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits)
            out.push_back(h.collider->node()->name());
        return out;
    }
    std::vector<RaycastHit> hits_;
};

TEST_F(SceneQueries, RaycastAllReturnsColliderComponentsNearestFirstWithMasksAndTriggerOptions) {
    using S = std::vector<std::string>;
    struct Case {
        const char* name;
        physics::LayerMask mask;
        QueryTriggerInteraction triggers;
        S expected;
    };
    const Case cases[] = {
        {"defaults", physics::kDefaultQueryMask, QueryTriggerInteraction::UseWorldDefault,
         S{"Near", "Layer8", "Trigger", "OnRay"}},
        {"all layers", physics::kAllLayers, QueryTriggerInteraction::UseWorldDefault,
         S{"Near", "Layer8", "IgnoreRaycast", "Trigger", "OnRay"}},
        {"without layer 8", physics::kDefaultQueryMask & ~layerBit(8),
         QueryTriggerInteraction::UseWorldDefault, S{"Near", "Trigger", "OnRay"}},
        {"ignoring triggers", physics::kDefaultQueryMask, QueryTriggerInteraction::Ignore,
         S{"Near", "Layer8", "OnRay"}},
        {"only layer 8", layerBit(8), QueryTriggerInteraction::Collide, S{"Layer8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(physics().raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, hits_, c.mask, c.triggers),
                  c.expected.size());
        EXPECT_EQ(names(hits_), c.expected);
        for (std::size_t i = 1; i < hits_.size(); ++i)
            EXPECT_LT(hits_[i - 1].distance, hits_[i].distance);
    }
    physics().raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, hits_);
    EXPECT_EQ(hits_[0].collider, runtime().find("/Near")->getComponent<BoxCollider>());
    EXPECT_NEAR(hits_[0].distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hits_[0].point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hits_[0].normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hits_[0].rigidbody, nullptr);
    // The compound body's child on the ray, with its body.
    const RaycastHit& last = hits_.back();
    EXPECT_EQ(last.collider, runtime().find("/Body/OnRay")->getComponent<SphereCollider>());
    EXPECT_EQ(last.rigidbody, runtime().find("/Body")->getComponent<Rigidbody>());
    EXPECT_EQ(last.node(), runtime().find("/Body"));
    // Shorter rays stop early; the static front gives the same answers.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 12.0f, hits_), 2u);
    RaycastHit nearest;
    ASSERT_TRUE(Physics::Raycast({0, 0, 30}, {0, 0, -1}, 100.0f, nearest));
    EXPECT_EQ(nearest.collider->node()->name(), "OnRay");
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 1}));
}

TEST_F(SceneQueries, SphereCastAndOverlapReportComponents) {
    RaycastHit hit;
    ASSERT_TRUE(physics().sphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, 100.0f, hit));
    EXPECT_EQ(hit.collider->node()->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.25f, 1e-3f);
    EXPECT_EQ(Physics::SphereCastAll({3, 0, 0}, 0.25f, {0, 0, 1}, 100.0f, hits_), 1u);
    EXPECT_EQ(names(hits_), (std::vector<std::string>{"OffRay"}));

    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 25}, 1.1f, found), 2u);
    EXPECT_EQ(physics().overlapSphere({0, 0, 10}, 0.6f, found, layerBit(0)), 0u);  // Layer8 masked out
    EXPECT_EQ(physics().overlapSphere({0, 0, 10}, 0.6f, found), 1u);
    EXPECT_EQ(found[0]->node()->name(), "Layer8");
}

TEST_F(SceneQueries, CollidersFollowTheirNodesMovesScaleAndLayer) {
    Node* nearNode = runtime().find("/Near");
    nearNode->setPosition({10, 0, 5});
    Node* offRay = runtime().find("/Body/OffRay");
    offRay->setLocalPosition({0, 0, -17});  // a child collider moved inside its body: now at z = 8
    runtime().find("/Layer8")->setLayer(9);
    Physics::SyncTransforms();
    physics().raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, hits_);
    EXPECT_EQ(names(hits_), (std::vector<std::string>{"OffRay", "Layer8", "Trigger", "OnRay"}));
    EXPECT_EQ(
        physics().raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, hits_, physics::kDefaultQueryMask & ~layerBit(9)),
        3u);

    // Scale multiplies the shape: a 1 m box scaled by 3 reaches 1.5 m from its centre.
    Node* scaled = node("Scaled", {0, 20, 0});
    auto* box = scaled->addComponent<BoxCollider>();
    EXPECT_NEAR(box->bounds().size().x, 1.0f, 1e-4f);
    scaled->setLocalScale({3, 3, 3});
    frames(1);
    EXPECT_NEAR(box->bounds().size().x, 3.0f, 1e-4f);
    EXPECT_TRUE(Physics::Raycast({1.4f, 30, 0}, {0, -1, 0}, 20.0f));
    const glm::vec3 closest = box->ClosestPoint({10, 20, 0});
    EXPECT_NEAR(closest.x, 1.5f, 1e-4f);
    EXPECT_NEAR(closest.y, 20.0f, 1e-4f);
}

TEST_F(SceneQueries, MeshCollidersAreStaticGeometryFromTrianglesOrAShape) {
    Node* floor = node("Floor", {0, -3, 0});
    auto* plane = floor->addComponent<MeshCollider>();
    plane->setShape(MeshColliderShape::Plane, {10, 0, 10});
    Node* ramp = node("Ramp", {20, 0, 0});
    auto* custom = ramp->addComponent<MeshCollider>();
    custom->setMesh({{-1, 0, -1}, {1, 0, -1}, {1, 1, 1}, {-1, 1, 1}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 5, 2}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.collider, plane);
    EXPECT_NEAR(hit.point.y, -3.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({2, -5, 2}, {0, 1, 0}, 20.0f));  // back faces are not hit
    ASSERT_TRUE(Physics::Raycast({20, 5, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.collider, custom);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);

    // A body dropped on the procedural plane lands on it.
    Node* b = ball("Ball", {0, 0, 0});
    seconds(1.5f);
    EXPECT_NEAR(b->position().y, -2.5f, 0.03f);
}

}  // namespace
}  // namespace engine::testing
