// A body's own teleport wins over a node move in the same frame; collider materials and never-sleeping
// bodies on components; queries that pass over a body or a subtree and overlaps that carry the node.

#include <gtest/gtest.h>

#include "PhysicsSceneFixture.h"

namespace engine::testing {
namespace {

using BodyRequests = PhysicsScene;

// Crosses dynamic and kinematic bodies with both call orders. The node and body targets lie 100 m
// apart on x, so the final position shows clearly which request won.
TEST_F(BodyRequests, SetPositionWinsOverANodeMoveInTheSameFrameInEitherOrder) {
    struct Case {
        const char* name;
        bool kinematic;
        bool nodeMovesFirst;
    };
    const Case cases[] = {{"dynamic, node first", false, true},
                          {"dynamic, node after", false, false},
                          {"kinematic, node first", true, true},
                          {"kinematic, node after", true, false}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = node(std::string("Body") + std::to_string(i++), {0, 10, 0});
        auto* rb = n->addComponent<Rigidbody>();
        // Without gravity the body stays where it is put, and the 1e-3 tolerances measure the
        // teleport alone.
        rb->setUseGravity(false);
        rb->setIsKinematic(c.kinematic);
        n->addComponent<SphereCollider>()->setRadius(0.5f);
        // Lets the body enter the physics world before the two requests compete within one frame.
        frames(2);
        const glm::vec3 target(50, 10, 0);
        if (c.nodeMovesFirst) n->setPosition({-50, 10, 0});
        rb->setPosition(target);
        if (!c.nodeMovesFirst) n->setPosition({-50, 10, 0});
        frames(1);
        EXPECT_NEAR(glm::distance(rb->position(), target), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(n->position(), target), 0.0f, 1e-3f);
        // Later node moves are taken again.
        n->setPosition({0, 20, 0});
        // The body's request must be used up by the frame that applied it. If it lingered, it
        // would override this move as well.
        frames(1);
        EXPECT_NEAR(glm::distance(rb->position(), glm::vec3(0, 20, 0)), 0.0f, 1e-3f);
        // Takes the body out before the next case, which ends at the same point (0, 20, 0) and
        // could otherwise be pushed away by it.
        n->setActive(false);
    }
}

TEST_F(BodyRequests, ColliderMaterialAndNeverSleepsReachTheWorld) {
    ground();
    Node* n = node("Sled", {0, 0.5f, 0});
    auto* rb = n->addComponent<Rigidbody>();
    rb->setConstraints(RigidbodyConstraints::FreezeRotation);
    rb->setNeverSleeps(true);
    auto* box = n->addComponent<BoxCollider>();
    box->setSize(glm::vec3(1.0f));
    box->setMaterial(PhysicsMaterial::frictionless());
    // Reads the values back from the world through the collider and body ids, so the test fails if
    // the component merely stores them without passing them on.
    EXPECT_EQ(physics().world().colliderMaterial(box->colliderId()), PhysicsMaterial::frictionless());
    EXPECT_TRUE(physics().world().neverSleeps(rb->bodyId()));
    frames(10);
    rb->setVelocity({4, 0, 0});
    frames(25);
    EXPECT_NEAR(rb->velocity().x, 4.0f, 0.05f);  // nothing brakes a frictionless sled

    const PhysicsMaterial bad{-1.0f, 0.0f, 0.0f, CombineMode::Average, CombineMode::Average};
    // The negative first value makes the material invalid. The setter keeps the last accepted
    // material rather than storing the bad one.
    box->setMaterial(bad);
    EXPECT_EQ(box->material(), PhysicsMaterial::frictionless());
}

// Walks the ignore options from one body to a subtree. The arm's sphere covers z = 0.7 to 1.3 and
// the wall's near face is at 5 - 0.25 = 4.75, so a ray along +z meets mech, arm and wall in that
// order.
TEST_F(BodyRequests, QueriesPassOverABodyOrASubtreeAndOverlapsCarryTheNode) {
    // A mech root with a body, its arm a child collider of the same body, and a wall behind it.
    Node* mech = node("Mech", {0, 1, 0});
    auto* rb = mech->addComponent<Rigidbody>();
    rb->setIsKinematic(true);
    mech->addComponent<CapsuleCollider>();
    Node* arm = node("Arm", {0, 0, 1}, mech);
    arm->addComponent<SphereCollider>()->setRadius(0.3f);
    Node* wall = node("Wall", {0, 1, 5});
    wall->addComponent<BoxCollider>()->setSize({4, 4, 0.5f});
    frames(1);

    RaycastHit hit;
    const glm::vec3 from(0, 1, -3);
    ASSERT_TRUE(physics().raycast(from, {0, 0, 1}, 20, hit, QueryOptions{}));
    EXPECT_EQ(hit.collider->node(), mech);
    QueryOptions ignoreBody;
    ignoreBody.ignoreBody = rb;
    ASSERT_TRUE(physics().raycast(from, {0, 0, 1}, 20, hit, ignoreBody));
    // Ignoring the body must skip the arm's collider too, since it belongs to the same body though
    // it sits on another node.
    EXPECT_EQ(hit.collider->node(), wall);
    QueryOptions ignoreArm;
    ignoreArm.ignoreSubtree = arm;
    // Starts at z = 0.5, just before the arm, so reaching the wall shows that the arm was passed
    // over without the whole body being ignored.
    ASSERT_TRUE(physics().linecast({0, 1, 0.5f}, {0, 1, 10}, hit, ignoreArm));
    EXPECT_EQ(hit.collider->node(), wall);

    std::vector<OverlapResult> found;
    QueryOptions everything;
    everything.mask = physics::kAllLayers;
    // The query sphere spans z = 0.5 to 1.5, which takes in the arm and the mech's capsule but
    // stays well short of the wall.
    ASSERT_EQ(physics().overlapSphere({0, 1, 1}, 0.5f, found, everything), 2u);
    for (const OverlapResult& r : found) {
        EXPECT_EQ(r.node, r.collider->node());
        EXPECT_EQ(r.rigidbody, rb);
    }
    QueryOptions ignoreMech = everything;
    ignoreMech.ignoreSubtree = mech;
    // Ignoring a subtree includes its root node, so the capsule on mech itself is dropped along
    // with the arm.
    EXPECT_EQ(physics().overlapSphere({0, 1, 1}, 0.5f, found, ignoreMech), 0u);

    const physics::Ray rays[] = {{from, {0, 0, 1}, 20}, {from, {0, 1, 0}, 20}};
    RaycastHit hits[2];
    // The return value counts hits, not rays. Results keep the order of the rays, and the second
    // ray, which points straight up, leaves a null collider in its slot.
    EXPECT_EQ(physics().raycastBatch(rays, hits, ignoreBody), 1u);
    EXPECT_EQ(hits[0].collider->node(), wall);
    EXPECT_EQ(hits[1].collider, nullptr);
}

}  // namespace
}  // namespace engine::testing
