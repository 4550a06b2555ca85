// Queries: all-hit rays through compounds with masks and trigger options, a huge ground box hit at shallow
// and vertical angles, sphere casts, exact sphere overlaps, meshes, bounds and closest points.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/TriangleMesh.h"

namespace engine::physics::testing {
namespace {

Pose at(const glm::vec3& p) {
    Pose pose;
    pose.position = p;
    return pose;
}

Pose atRotated(const glm::vec3& p, float degrees, const glm::vec3& axis) {
    Pose pose;
    pose.position = p;
    pose.rotation = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    return pose;
}

struct Queries : PhysicsFixture {
    std::vector<RaycastHit> hits;
    std::vector<OverlapHit> overlaps;

    ColliderId freeCollider(const ColliderShape& shape, const Pose& pose, int layer = 0,
                            bool trigger = false) {
        ColliderDesc d;
        d.shape = shape;
        d.localPose = pose;
        d.layer = layer;
        d.isTrigger = trigger;
        return world.createCollider(d);
    }
};

TEST_F(Queries, RaycastAllReturnsEveryChildOfACompoundNearestFirst) {
    const BodyId body = addBody({0, 0, 0}, BodyType::Dynamic);
    world.setUseGravity(body, false);
    // Added out of order along the ray, on layers 0, 3 and 0.
    const ColliderId far = addCollider(body, ColliderShape::box(glm::vec3(1)), 0, false, at({8, 0, 0}), 11);
    const ColliderId near = addCollider(body, ColliderShape::box(glm::vec3(1)), 0, false, at({2, 0, 0}), 12);
    const ColliderId middle =
        addCollider(body, ColliderShape::box(glm::vec3(1)), 3, false, at({5, 0, 0}), 13);
    const ColliderId ball = freeCollider(ColliderShape::sphere(0.5f), at({11, 0, 0}));
    world.setBodyUserHandle(body, 99);

    const Ray ray{{-1, 0, 0}, {2, 0, 0}, 100.0f};
    ASSERT_EQ(world.raycastAll(ray, hits), 4u);
    const ColliderId expected[] = {near, middle, far, ball};
    const float distances[] = {2.5f, 5.5f, 8.5f, 11.5f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hits[i].collider, expected[i]);
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-5f);
        EXPECT_NEAR(hits[i].point.x, distances[i] - 1.0f, 1e-5f);
        EXPECT_EQ(hits[i].normal, glm::vec3(-1, 0, 0));
    }
    EXPECT_EQ(hits[0].body, body);
    EXPECT_EQ(hits[0].bodyHandle, 99u);
    EXPECT_EQ(hits[0].colliderHandle, 12u);
    EXPECT_FALSE(hits[3].body.valid());
    // The compound's children are in attach order, whatever the ray met first.
    EXPECT_EQ(world.colliderChildIndex(far), 0);
    EXPECT_EQ(world.colliderChildIndex(near), 1);
    EXPECT_EQ(world.colliderChildIndex(middle), 2);

    // Masks: without layer 3 the middle child is skipped; the nearest hit is the near child.
    EXPECT_EQ(world.raycastAll(ray, hits, {kAllLayers & ~layerBit(3)}), 3u);
    EXPECT_EQ(hits[1].collider, far);
    RaycastHit first;
    ASSERT_TRUE(world.raycast(ray, first));
    EXPECT_EQ(first.collider, near);
    EXPECT_EQ(world.raycastAll({{-1, 0, 0}, {1, 0, 0}, 4.0f}, hits), 1u);  // length limits too
}

TEST_F(Queries, DefaultMaskSkipsTheIgnoreRaycastLayer) {
    const ColliderId hidden =
        freeCollider(ColliderShape::box(glm::vec3(1)), at({0, 0, 5}), kIgnoreRaycastLayer);
    const Ray ray{{0, 0, 0}, {0, 0, 1}, 10.0f};
    EXPECT_EQ(world.raycastAll(ray, hits), 0u);
    EXPECT_EQ(world.overlapSphere({0, 0, 5}, 1.0f, overlaps), 0u);
    ASSERT_EQ(world.raycastAll(ray, hits, {kAllLayers}), 1u);
    EXPECT_EQ(hits[0].collider, hidden);
    EXPECT_EQ(world.overlapSphere({0, 0, 5}, 1.0f, overlaps, {kAllLayers}), 1u);
}

TEST_F(Queries, TriggersAreHitOrIgnoredPerQueryAndByWorldDefault) {
    const ColliderId volume = freeCollider(ColliderShape::box(glm::vec3(2)), at({0, 0, 4}), 0, true);
    const ColliderId wall = freeCollider(ColliderShape::box(glm::vec3(2)), at({0, 0, 8}));
    const Ray ray{{0, 0, 0}, {0, 0, 1}, 20.0f};
    struct Case {
        bool worldDefault;
        TriggerInteraction interaction;
        bool hitsTrigger;
    } cases[] = {
        {true, TriggerInteraction::UseWorldDefault, true},
        {false, TriggerInteraction::UseWorldDefault, false},
        {true, TriggerInteraction::Ignore, false},
        {false, TriggerInteraction::Collide, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.interaction));
        world.setQueriesHitTriggers(c.worldDefault);
        const QueryFilter filter{kDefaultQueryMask, c.interaction};
        ASSERT_EQ(world.raycastAll(ray, hits, filter), c.hitsTrigger ? 2u : 1u);
        EXPECT_EQ(hits.front().collider, c.hitsTrigger ? volume : wall);
        EXPECT_EQ(world.overlapSphere({0, 0, 4}, 0.5f, overlaps, filter), c.hitsTrigger ? 1u : 0u);
        EXPECT_EQ(world.sphereCastAll({0, 0, 0}, 0.2f, {0, 0, 1}, 20.0f, hits, filter),
                  c.hitsTrigger ? 2u : 1u);
    }
}

// Bullet's own ray test misses such boxes; ours must hit every time, free or as a body's child.
TEST_F(Queries, RaysHitAHugeGroundBoxAtShallowAnglesAndStraightDown) {
    for (bool asChild : {false, true}) {
        SCOPED_TRACE(asChild ? "child of a static body" : "free collider");
        PhysicsWorld w;
        ColliderDesc d;
        d.shape = ColliderShape::box({2000, 1, 2000});
        d.localPose = at({0, -0.5f, 0});
        ColliderId ground;
        if (asChild) {
            BodyDesc bd;
            bd.type = BodyType::Static;
            ground = w.createCollider(d, w.createBody(bd));
        } else {
            ground = w.createCollider(d);
        }
        RaycastHit hit;
        int shallow = 0;
        for (int i = 0; i < 200; ++i) {
            const float angle = 0.0314f * static_cast<float>(i);
            const glm::vec3 from(-600.0f + 6.0f * static_cast<float>(i), 4.0f,
                                 300.0f - 3.0f * static_cast<float>(i));
            const float reach = 80.0f + 0.35f * static_cast<float>(i);
            const glm::vec3 target =
                from + glm::vec3(reach * std::cos(angle), -4.0f, reach * std::sin(angle));
            const glm::vec3 dir = target - from;
            if (w.raycast({from, dir, glm::length(dir) + 1.0f}, hit) && hit.collider == ground &&
                std::fabs(hit.distance - glm::length(dir)) < 1e-2f && std::fabs(hit.point.y) < 1e-3f) {
                ++shallow;
            }
        }
        EXPECT_EQ(shallow, 200);
        int vertical = 0;
        for (int x = -20; x <= 20; ++x) {
            for (int z = -20; z <= 20; ++z) {
                const glm::vec3 from(49.5f * static_cast<float>(x), 7.0f, 49.5f * static_cast<float>(z));
                if (w.raycast({from, {0, -1, 0}, 50.0f}, hit) && std::fabs(hit.distance - 7.0f) < 1e-4f &&
                    hit.normal == glm::vec3(0, 1, 0)) {
                    ++vertical;
                }
            }
        }
        EXPECT_EQ(vertical, 41 * 41);
        EXPECT_TRUE(w.sphereCast({900, 7, -900}, 0.5f, {0, -1, 0}, 50.0f, hit));
        EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    }
}

TEST_F(Queries, SphereCastAllReportsTouchDistancesAndStartOverlaps) {
    const ColliderId box = freeCollider(ColliderShape::box(glm::vec3(1)), at({5, 0, 0}));
    const ColliderId ball = freeCollider(ColliderShape::sphere(1.0f), at({10, 1.2f, 0}));
    const ColliderId post = freeCollider(ColliderShape::capsule(0.5f, 4.0f, 1), at({15, 0, 0.8f}));
    const ColliderId start = freeCollider(ColliderShape::box(glm::vec3(1)), at({0, 0.9f, 0}));
    const ColliderId beside = freeCollider(ColliderShape::sphere(0.4f), at({7, 1.0f, 0}));
    ASSERT_EQ(world.sphereCastAll({0, 0, 0}, 0.5f, {1, 0, 0}, 20.0f, hits), 4u);
    EXPECT_EQ(hits[0].collider, start);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].normal, glm::vec3(-1, 0, 0));
    EXPECT_EQ(hits[1].collider, box);
    EXPECT_NEAR(hits[1].distance, 4.0f, 1e-5f);
    EXPECT_NEAR(hits[1].point.x, 4.5f, 1e-5f);
    EXPECT_EQ(hits[2].collider, ball);
    EXPECT_NEAR(hits[2].distance, 10.0f - std::sqrt(1.5f * 1.5f - 1.2f * 1.2f), 1e-4f);
    EXPECT_EQ(hits[3].collider, post);
    EXPECT_NEAR(hits[3].distance, 15.0f - std::sqrt(1.0f - 0.8f * 0.8f), 1e-4f);
    // The sphere passes 0.1 m from `beside` without touching it.
    for (const RaycastHit& h : hits)
        EXPECT_NE(h.collider, beside);
    RaycastHit nearest;
    ASSERT_TRUE(world.sphereCast({0, -3, 0}, 0.5f, {1, 0.5f, 0}, 20.0f, nearest));
    EXPECT_EQ(nearest.collider, box);
}

TEST_F(Queries, OverlapFindsRealShapeOverlapsNotBoundingBoxes) {
    // Inside the query sphere entirely.
    const BodyId inside = addBox({0.3f, 0, 0}, glm::vec3(0.4f));
    world.setUseGravity(inside, false);
    // A box turned 45 degrees: its bounds reach into the sphere, its nearest face stays 0.69 m away.
    const ColliderId turned =
        freeCollider(ColliderShape::box(glm::vec3(1)), atRotated({1.9f, 1.9f, 0}, 45, {0, 0, 1}));
    // A sphere whose bounds overlap the query's while the spheres are 0.19 m apart.
    const ColliderId apart = freeCollider(ColliderShape::sphere(1.0f), at({1.9f, -1.9f, 0}));
    // A capsule whose side dips 0.1 m into the sphere.
    const ColliderId side = freeCollider(ColliderShape::capsule(0.5f, 6.0f, 2), at({0, 1.9f, 0}));
    ASSERT_TRUE(world.colliderBounds(turned).min.x < 1.5f && world.colliderBounds(apart).min.x < 1.5f);
    ASSERT_EQ(world.overlapSphere({0, 0, 0}, 1.5f, overlaps), 2u);
    EXPECT_EQ(overlaps[0].collider, world.bodyColliders(inside)[0]);
    EXPECT_EQ(overlaps[0].body, inside);
    EXPECT_EQ(overlaps[1].collider, side);
    // Grown past both gaps, all four come in, sorted by collider id.
    ASSERT_EQ(world.overlapSphere({0, 0, 0}, 2.3f, overlaps), 4u);
    for (std::size_t i = 1; i < overlaps.size(); ++i)
        EXPECT_LT(overlaps[i - 1].collider, overlaps[i].collider);
}

TEST_F(Queries, TriangleMeshesAnswerRaysCastsAndOverlaps) {
    // A 10 x 10 quad at y = 0 facing up, scaled 2x along x.
    auto quad =
        TriangleMesh::create({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2}, "quad");
    ASSERT_TRUE(quad);
    ColliderShape shape = ColliderShape::triangleMesh(quad);
    shape.scale = {2, 1, 1};
    const ColliderId floor = freeCollider(shape, at({0, 1, 0}));
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({{8, 5, 2}, {0, -1, 0}, 10.0f}, hit));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    EXPECT_FALSE(world.raycast({{12, 5, 2}, {0, -1, 0}, 10.0f}, hit));  // beyond the scaled edge
    EXPECT_FALSE(world.raycast({{2, -3, 2}, {0, 1, 0}, 10.0f}, hit));   // back face
    ASSERT_TRUE(world.sphereCast({-8, 6, 0}, 0.5f, {0, -1, 0}, 10.0f, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_EQ(world.overlapSphere({3, 1.4f, 3}, 0.5f, overlaps), 1u);
    EXPECT_EQ(world.overlapSphere({3, 1.6f, 3}, 0.5f, overlaps), 0u);
    EXPECT_NEAR(world.closestPoint(floor, {3, 7, 20}).z, 5.0f, 1e-5f);
    // And it holds up a falling body.
    const BodyId ball = addBody({0, 4, 0});
    addCollider(ball, ColliderShape::sphere(0.5f));
    simulate(2.0f);
    EXPECT_NEAR(world.bodyPose(ball).position.y, 1.5f, 0.03f);
}

TEST_F(Queries, BoundsAndClosestPointsFollowThePose) {
    // Box 2 x 1 x 4 turned 90 degrees about y at (1, 2, 3): extents (2, 0.5, 1) in the world.
    const ColliderId box = freeCollider(ColliderShape::box({2, 1, 4}), atRotated({1, 2, 3}, 90, {0, 1, 0}));
    const Aabb b = world.colliderBounds(box);
    EXPECT_NEAR(glm::length(b.min - glm::vec3(-1, 1.5f, 2)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(b.max - glm::vec3(3, 2.5f, 4)), 0.0f, 1e-5f);
    struct Case {
        glm::vec3 p, expected;
    } cases[] = {
        {{10, 2, 3}, {3, 2, 3}},
        {{1, 9, 9}, {1, 2.5f, 4}},
        {{1.5f, 2.1f, 3.2f}, {1.5f, 2.1f, 3.2f}},  // inside: the point itself
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(glm::length(world.closestPoint(box, c.p) - c.expected), 0.0f, 1e-5f);
    }
    // A capsule on a body follows the body.
    const BodyId body = addBody({0, 10, 0}, BodyType::Kinematic);
    ColliderShape capsule = ColliderShape::capsule(0.5f, 3.0f, 0, {0, 1, 0});
    const ColliderId c = addCollider(body, capsule);
    const Aabb cb = world.colliderBounds(c);
    EXPECT_NEAR(glm::length(cb.min - glm::vec3(-1.5f, 10.5f, -0.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(world.closestPoint(c, {5, 11, 0}) - glm::vec3(1.5f, 11, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(world.closestPoint(c, {0, 20, 0}) - glm::vec3(0, 11.5f, 0)), 0.0f, 1e-5f);
}

TEST_F(Queries, DisabledAndDestroyedCollidersAreNotFound) {
    const ColliderId wall = freeCollider(ColliderShape::box(glm::vec3(1)), at({0, 0, 5}));
    const Ray ray{{0, 0, 0}, {0, 0, 1}, 10.0f};
    world.setColliderEnabled(wall, false);
    EXPECT_EQ(world.raycastAll(ray, hits), 0u);
    world.setColliderEnabled(wall, true);
    EXPECT_EQ(world.raycastAll(ray, hits), 1u);
    world.setColliderLocalPose(wall, at({0, 0, 8}));
    ASSERT_EQ(world.raycastAll(ray, hits), 1u);
    EXPECT_NEAR(hits[0].distance, 7.5f, 1e-5f);
    world.destroyCollider(wall);
    EXPECT_EQ(world.raycastAll(ray, hits), 0u);
}

TEST_F(Queries, MovedAndReattachedCollidersAreFoundWhereTheyAre) {
    const BodyId a = addBody({0, 0, 0}, BodyType::Kinematic);
    const BodyId b = addBody({0, 0, 10}, BodyType::Kinematic);
    const ColliderId first = addCollider(a, ColliderShape::box(glm::vec3(1)), 0, false, at({0, 0, 3}));
    const ColliderId second = addCollider(a, ColliderShape::sphere(0.5f), 0, false, at({0, 0, 6}));
    const Ray ray{{0, 0, -5}, {0, 0, 1}, 100.0f};
    ASSERT_EQ(world.raycastAll(ray, hits), 2u);
    // A child moved within its body (as an animated part would be).
    world.setColliderLocalPose(first, at({0, 0, 8}));
    ASSERT_EQ(world.raycastAll(ray, hits), 2u);
    EXPECT_EQ(hits[1].collider, first);
    EXPECT_NEAR(hits[1].distance, 12.5f, 1e-5f);
    // Moved to the other body, 2 m ahead of it: found there, reporting its new body and child index.
    world.setColliderBody(second, b, at({0, 0, 2}));
    ASSERT_EQ(world.raycastAll(ray, hits), 2u);
    EXPECT_EQ(hits[1].collider, second);
    EXPECT_EQ(hits[1].body, b);
    EXPECT_NEAR(hits[1].distance, 16.5f, 1e-5f);
    EXPECT_EQ(world.colliderChildIndex(second), 0);
    EXPECT_EQ(world.colliderChildIndex(first), 0);
    ASSERT_EQ(world.bodyColliders(a).size(), 1u);
    // Freed from any body it is static geometry at the given world pose.
    world.setColliderBody(second, {}, at({0, 0, 30}));
    ASSERT_EQ(world.raycastAll(ray, hits), 2u);
    EXPECT_FALSE(hits[1].body.valid());
    EXPECT_NEAR(hits[1].distance, 34.5f, 1e-5f);
}

TEST_F(Queries, BodiesAreFoundWhereTheStepLeftThem) {
    // Bullet's broadphase boxes are computed before the step moves bodies; a body pushed out of deep
    // penetration moves further than its velocity predicts. Queries after the step must still find it.
    addGround();
    const BodyId box = addBox({0, -0.45f, 0});
    steps(1);
    // Pushed up well past the 2 cm Bullet adds around the boxes it computed at y = -0.45.
    const float top = world.bodyPose(box).position.y + 0.45f;
    ASSERT_GT(top, 0.05f + 0.1f);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({{-5, top, 0}, {1, 0, 0}, 10.0f}, hit));
    EXPECT_EQ(hit.body, box);
    EXPECT_EQ(world.overlapSphere({0, top + 0.1f, 0}, 0.2f, overlaps), 1u);
}

TEST_F(Queries, InvalidQueriesLogAndFindNothing) {
    freeCollider(ColliderShape::box(glm::vec3(1)), at({0, 0, 0}));
    log::Capture capture;
    EXPECT_EQ(world.raycastAll({{0, 5, 0}, {0, 0, 0}}, hits), 0u);
    EXPECT_EQ(world.overlapSphere({0, 0, 0}, -1.0f, overlaps), 0u);
    EXPECT_EQ(world.sphereCastAll({0, 5, 0}, 1.0f, {0, -1, 0}, NAN, hits), 0u);
    EXPECT_EQ(capture.countContaining(log::Level::Error, "raycastAll: origin must be finite and direction"),
              1);
    EXPECT_EQ(capture.countContaining(log::Level::Error, "overlapSphere: radius must be positive"), 1);
    EXPECT_EQ(capture.countContaining(log::Level::Error, "sphereCastAll: maxDistance must be >= 0"), 1);
}

}  // namespace
}  // namespace engine::physics::testing
