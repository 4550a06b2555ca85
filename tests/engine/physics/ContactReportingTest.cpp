// Which bodies simulate without a compound shape, and which pairs produce contact events.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/TriangleMesh.h"

namespace engine::physics::testing {
namespace {

using ContactReporting = PhysicsFixture;

// The table shows the rule. A dynamic body with one collider needs no compound even when that
// collider is offset and turned, since its automatic centre of mass lies in the collider. An
// explicit centre or a second collider calls for one, and so does an offset collider on a
// kinematic body.
TEST_F(ContactReporting, OnlyBodiesWithSeveralOrOffCentreCollidersUseACompound) {
    struct Case {
        const char* what;
        BodyType type;
        int colliders;
        Pose local;
        bool explicitCenter;
        bool compound;
    };
    // glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
    const Pose offset{{0, 0.9f, 0}, glm::quat(1, 0, 0, 0)};
    const Pose turned{{0.3f, 0.2f, 0}, glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0)))};
    const Case cases[] = {
        {"dynamic, one centred collider", BodyType::Dynamic, 1, {}, false, false},
        {"dynamic, one offset and turned collider", BodyType::Dynamic, 1, turned, false, false},
        {"dynamic, explicit centre of mass", BodyType::Dynamic, 1, {}, true, true},
        {"dynamic, two colliders", BodyType::Dynamic, 2, {}, false, true},
        {"kinematic, one centred collider", BodyType::Kinematic, 1, {}, false, false},
        {"kinematic, one offset collider", BodyType::Kinematic, 1, offset, false, true},
        {"static, one centred collider", BodyType::Static, 1, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world per case, so the count covers this one body.
        PhysicsWorld w;
        BodyDesc d;
        d.type = c.type;
        if (c.explicitCenter) d.centerOfMass = glm::vec3(0, -0.5f, 0);
        const BodyId body = w.createBody(d);
        for (int i = 0; i < c.colliders; ++i) {
            ColliderDesc cd;
            cd.shape = ColliderShape::capsule(0.4f, 1.8f);
            cd.localPose = c.local;
            // Spreads several colliders 1 apart along x; the first keeps the case's own pose.
            cd.localPose.position.x += static_cast<float>(i);
            w.createCollider(cd, body);
        }
        EXPECT_EQ(w.stats().compoundBodies, c.compound ? 1u : 0u);
    }
}

TEST_F(ContactReporting, ShapeSwitchesKeepTheBodySimulatingAndQueriesExact) {
    // A body goes from one collider (its own shape) to two (compound) and back while resting on the
    // ground: it must keep resting, keep its contacts and be found where it is.
    const ColliderId ground = addGround();
    // Created without a collider, so the first one added below is also the first shape the body
    // gets.
    const BodyId body = addBody({0, 0.5f, 0});
    const ColliderId first = addCollider(body, ColliderShape::box(glm::vec3(1)));
    simulate(0.5f);
    EXPECT_EQ(world.stats().compoundBodies, 0u);
    // The sphere's bottom is level with the box's, so both rest on the ground. It also moves the
    // centre of mass along x, which must not move the body's own pose.
    const ColliderId second =
        addCollider(body, ColliderShape::sphere(0.5f), 0, false, {{2, 0, 0}, glm::quat(1, 0, 0, 0)});
    EXPECT_EQ(world.stats().compoundBodies, 1u);
    simulate(1.0f);
    world.destroyCollider(second);
    EXPECT_EQ(world.stats().compoundBodies, 0u);
    simulate(1.0f);
    EXPECT_NEAR(world.bodyPose(body).position.y, 0.5f, 0.03f);
    // Stays must keep arriving under the same collider id across both switches, or the count falls
    // short.
    EXPECT_GT(log.collisionCount(ContactPhase::Stay, ground, first), 50);
    RaycastHit hit;
    // Aims at the body's current x, as it may have slid. The ray meets the top of the box at y =
    // 1.
    ASSERT_TRUE(world.raycast({{world.bodyPose(body).position.x, 5, 0}, {0, -1, 0}, 10.0f}, hit));
    EXPECT_EQ(hit.collider, first);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.03f);
}

TEST_F(ContactReporting, MeshOnAStaticBodyReportsItsOwnCollider) {
    // Without a compound, Bullet names a mesh's triangle where a compound would name the child.
    auto mesh = TriangleMesh::create({{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}},
                                     {0, 2, 1, 0, 3, 2}, "floor");
    const BodyId floorBody = addBody({}, BodyType::Static);
    const ColliderId floor = addCollider(floorBody, ColliderShape::triangleMesh(mesh));
    std::vector<ColliderId> boxes;
    // x runs through -4, -1, 2, 5 while z alternates between -8 and 8, so boxes 0 and 2 land where
    // x > z and boxes 1 and 3 on the other triangle.
    for (int i = 0; i < 4; ++i) {
        // On both triangles of the quad (either side of its x = z diagonal).
        const BodyId b = addBox({static_cast<float>(i) * 3.0f - 4.0f, 1.0f, i % 2 ? 8.0f : -8.0f});
        boxes.push_back(world.bodyColliders(b)[0]);
    }
    simulate(1.5f);
    // One Enter per box: the pair must be filed under the mesh's collider from the first touch and
    // not break off while the box settles.
    for (ColliderId box : boxes)
        EXPECT_EQ(log.collisionCount(ContactPhase::Enter, floor, box), 1);
}

TEST_F(ContactReporting, PairsWhereNeitherColliderReportsAreNotCollected) {
    const ColliderId ground = addGround();
    const BodyId loud = addBody({-3, 0.5f, 0});
    const ColliderId loudBox = addCollider(loud, ColliderShape::box(glm::vec3(1)));
    const BodyId quiet = addBody({3, 0.5f, 0});
    const ColliderId quietBox = addCollider(quiet, ColliderShape::box(glm::vec3(1)));
    // One reporting collider is enough for a pair. With the ground muted, the loud box still gets
    // events through its own flag, while the quiet pair has no flag left.
    world.setColliderContactEvents(ground, false);
    world.setColliderContactEvents(quietBox, false);
    EXPECT_FALSE(world.colliderContactEvents(quietBox));
    simulate(0.5f);
    // The ground's pair with the reporting box is still collected, from either side.
    EXPECT_EQ(log.collisionCount(ContactPhase::Enter, ground, loudBox), 1);
    EXPECT_EQ(log.collisionCount(ContactPhase::Enter, ground, quietBox), 0);
    EXPECT_EQ(world.stats().eventManifolds, 1u);
    // Both boxes still touch the ground and are held up by it; muting affects the collecting of
    // events, not the contacts.
    EXPECT_EQ(world.stats().manifolds, 2u);

    // Switched on while touching: an Enter; switched off: the pair's Exit.
    world.setColliderContactEvents(quietBox, true);
    steps(1);
    // The boxes have been touching all along, so Enter marks the start of reporting here, not the
    // start of contact.
    EXPECT_EQ(log.collisionCount(ContactPhase::Enter, ground, quietBox), 1);
    world.setColliderContactEvents(quietBox, false);
    steps(1);
    EXPECT_EQ(log.collisionCount(ContactPhase::Exit, ground, quietBox), 1);

    // Nobody reports any more: one last Exit, then nothing is collected at all.
    world.setColliderContactEvents(loudBox, false);
    // Taken before the step, so the final check can show that no further Stay came in once
    // reporting ended.
    const int stays = log.collisionCount(ContactPhase::Stay, ground, loudBox);
    steps(1);
    EXPECT_EQ(log.collisionCount(ContactPhase::Exit, ground, loudBox), 1);
    // Events belong to the latest step, so the Exit counted above is gone from the list after
    // these.
    steps(2);
    EXPECT_TRUE(world.collisionEvents().empty());
    EXPECT_EQ(world.stats().eventManifolds, 0u);
    EXPECT_EQ(world.stats().manifolds, 2u);
    EXPECT_EQ(log.collisionCount(ContactPhase::Stay, ground, loudBox), stays);
}

TEST_F(ContactReporting, TriggersFollowTheSameRule) {
    ColliderDesc zone;
    zone.shape = ColliderShape::box(glm::vec3(4));
    zone.isTrigger = true;
    zone.contactEvents = false;
    const ColliderId trigger = world.createCollider(zone);
    const BodyId body = addBody({0, 0, 0});
    const ColliderId box = addCollider(body, ColliderShape::box(glm::vec3(1)));
    // Without gravity the box stays inside the zone, overlapping it from the first step on.
    world.setUseGravity(body, false);
    world.setColliderContactEvents(box, false);
    steps(3);
    EXPECT_EQ(log.triggerCount(ContactPhase::Enter, trigger, box), 0);
    // Switching on the trigger's side alone suffices, and the overlap that already exists is
    // reported as an Enter in the next step.
    world.setColliderContactEvents(trigger, true);
    steps(1);
    EXPECT_EQ(log.triggerCount(ContactPhase::Enter, trigger, box), 1);
}

}  // namespace
}  // namespace engine::physics::testing
