// Rigidbody components in a running scene: falling and resting with the node following, kinematic bodies
// driven through their node, run-time switches of the kinematic flag and of the body itself, forces,
// and no step at time scale 0.

#include <gtest/gtest.h>

#include <random>

#include "PhysicsSceneFixture.h"

namespace engine::testing {
namespace {

using RigidbodyComponents = PhysicsScene;

struct LandingCase {
    const char* name;
    int direction;
    RigidbodyConstraints constraints;
    float restHeight;
};

TEST_F(RigidbodyComponents, FallingCapsuleLandsAndRestsWithItsNodeFollowing) {
    const LandingCase cases[] = {
        {"upright, rotation frozen", 1, RigidbodyConstraints::FreezeRotation, 1.0f},
        {"lying along x", 0, RigidbodyConstraints::None, 0.5f},
    };
    ground();
    float x = -10.0f;
    std::vector<std::pair<const LandingCase*, Node*>> bodies;
    for (const LandingCase& c : cases) {
        Node* n = node(c.name, {x, 4.0f, 0});
        x += 5.0f;
        auto* rb = n->addComponent<Rigidbody>();
        rb->setConstraints(c.constraints);
        auto* capsule = n->addComponent<CapsuleCollider>();
        capsule->setDirection(c.direction);
        node("Visual", {0, 1, 0}, n);
        bodies.emplace_back(&c, n);
    }
    seconds(3.0f);
    for (auto [c, n] : bodies) {
        SCOPED_TRACE(c->name);
        auto* rb = n->getComponent<Rigidbody>();
        EXPECT_NEAR(n->position().y, c->restHeight, 0.03f);
        EXPECT_LT(glm::length(rb->velocity()), 0.05f);
        // The node is where the body is, turned as it is, and children come along.
        EXPECT_EQ(n->position(), rb->position());
        const glm::vec3 visual = rb->position() + rb->rotation() * glm::vec3(0, 1, 0);
        EXPECT_LT(glm::distance(n->find("Visual")->position(), visual), 1e-4f);
    }
    seconds(3.0f);
    for (auto [c, n] : bodies) {
        SCOPED_TRACE(c->name);
        EXPECT_TRUE(n->getComponent<Rigidbody>()->IsSleeping());
        EXPECT_NEAR(n->position().y, c->restHeight, 0.03f);
    }
}

TEST_F(RigidbodyComponents, KinematicBodyMovedThroughItsNodePushesADynamicOne) {
    ground();
    Node* pusher = node("Pusher", {-3, 0.5f, 0});
    pusher->addComponent<Rigidbody>()->setIsKinematic(true);
    pusher->addComponent<BoxCollider>();
    Node* crate = node("Crate", {0, 0.5f, 0});
    crate->addComponent<Rigidbody>();
    crate->addComponent<BoxCollider>();
    frames(5);
    for (int i = 0; i < 100; ++i) {
        pusher->setPosition(pusher->position() + glm::vec3(0.05f, 0, 0));
        frames(1);
    }
    // The kinematic body went exactly where its node was put, and the crate was shoved ahead of it.
    EXPECT_NEAR(pusher->position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(pusher->getComponent<Rigidbody>()->position().x, 2.0f, 1e-4f);
    EXPECT_GT(crate->position().x, pusher->position().x + 0.9f);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyComponents, ReleasingAKinematicBodyHandsItToTheSimulation) {
    ground();
    Node* wreck = node("Wreck", {0, 3, 0});
    auto* rb = wreck->addComponent<Rigidbody>();
    rb->setIsKinematic(true);
    wreck->addComponent<BoxCollider>();
    seconds(0.5f);
    EXPECT_EQ(wreck->position().y, 3.0f);  // kinematic bodies do not fall

    // A spawner-style warp: the node is placed, then the body released.
    wreck->setPosition({2, 4, 0});
    rb->setIsKinematic(false);
    frames(1);
    EXPECT_NEAR(wreck->position().x, 2.0f, 1e-4f);
    EXPECT_LT(wreck->position().y, 4.0f);
    seconds(2.0f);
    EXPECT_NEAR(wreck->position().y, 0.5f, 0.03f);

    // And back: a kinematic body stays put after its last move.
    rb->setIsKinematic(true);
    wreck->setPosition({2, 6, 0});
    seconds(0.5f);
    EXPECT_NEAR(wreck->position().y, 6.0f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 6.0f, 1e-4f);
}

TEST_F(RigidbodyComponents, ForceModesAndConstraintsReachTheBody) {
    struct Case {
        ForceMode mode;
        glm::vec3 expectedVelocity;  // mass 2, one step of 0.02 s, no gravity
    };
    const Case cases[] = {
        {ForceMode::Force, {0.1f, 0, 0}},         // 10 N / 2 kg * 0.02 s
        {ForceMode::Acceleration, {0.2f, 0, 0}},  // 10 m/s^2 * 0.02 s
        {ForceMode::Impulse, {5.0f, 0, 0}},       // 10 Ns / 2 kg
        {ForceMode::VelocityChange, {10.0f, 0, 0}},
    };
    std::vector<Rigidbody*> bodies;
    float z = 0.0f;
    for (const Case& c : cases) {
        Node* n = node("Body", {0, 10, z});
        z += 5.0f;
        auto* rb = n->addComponent<Rigidbody>();
        rb->setMass(2.0f);
        rb->setUseGravity(false);
        n->addComponent<SphereCollider>();
        rb->AddForce({10, 0, 0}, c.mode);
        bodies.push_back(rb);
    }
    // A frozen axis stays still whatever pushes along it.
    Node* rail = node("Rail", {20, 10, 0});
    auto* railBody = rail->addComponent<Rigidbody>();
    rail->addComponent<SphereCollider>();
    railBody->setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    railBody->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    frames(1);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].mode));
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expectedVelocity.x, 1e-4f);
    }
    seconds(1.0f);
    EXPECT_NEAR(rail->position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(rail->position().z, 3.0f * kStep * 51.0f, 1e-3f);  // 3 m/s from the first of 51 steps
}

TEST_F(RigidbodyComponents, MoveRotationAndMovePositionOfAKinematicBodyReachItsNodeAfterTheStep) {
    Node* door = node("Door", {0, 1, 0});
    auto* rb = door->addComponent<Rigidbody>();
    rb->setIsKinematic(true);
    door->addComponent<BoxCollider>();
    const glm::quat turned = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    rb->MovePosition({1, 1, 0});
    rb->MoveRotation(turned);
    EXPECT_EQ(door->position(), glm::vec3(0, 1, 0));  // nothing moves before the step
    frames(1);
    EXPECT_NEAR(door->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(glm::abs(glm::dot(door->rotation(), turned)), 1.0f, 1e-5f);
    frames(3);
    EXPECT_NEAR(door->position().x, 1.0f, 1e-5f);  // and stays there
}

TEST_F(RigidbodyComponents, DisablingTheRigidbodyLeavesItsCollidersAsStaticGeometry) {
    ground();
    Node* crate = node("Crate", {0, 3, 0});
    auto* rb = crate->addComponent<Rigidbody>();
    auto* box = crate->addComponent<BoxCollider>();
    frames(5);
    rb->setEnabled(false);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(physics().bodyCount(), 0u);
    const float y = crate->position().y;
    seconds(0.5f);
    EXPECT_EQ(crate->position().y, y);  // static now: it hangs in the air
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.rigidbody, nullptr);

    rb->setEnabled(true);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    seconds(2.0f);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyComponents, ABodyUnderAnotherBodyKeepsItsOwnPose) {
    // The parent falls; the child body floats (no gravity): its node must not be carried along.
    Node* parent = ball("Parent", {0, 10, 0});
    Node* child = node("Child", {3, 0, 0}, parent);
    child->addComponent<Rigidbody>()->setUseGravity(false);
    child->addComponent<SphereCollider>();
    seconds(1.0f);
    EXPECT_LT(parent->position().y, 6.0f);
    EXPECT_NEAR(child->position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(child->position().x, 3.0f, 1e-4f);
    EXPECT_EQ(child->getComponent<Rigidbody>()->position(), child->position());
}

TEST_F(RigidbodyComponents, AColliderMovedUnderABodyJoinsItsCompound) {
    ground();
    Node* cart = node("Cart", {0, 3, 0});
    auto* rb = cart->addComponent<Rigidbody>();
    cart->addComponent<BoxCollider>();
    Node* crate = node("Crate", {0, 5, 0});
    auto* crateBox = crate->addComponent<BoxCollider>();
    EXPECT_EQ(crateBox->attachedRigidbody(), nullptr);
    crate->setParent(cart);  // keeps its world pose: 2 m above the cart's centre
    frames(1);
    EXPECT_EQ(crateBox->attachedRigidbody(), rb);
    ASSERT_EQ(rb->colliders().size(), 2u);
    seconds(2.0f);
    // The two boxes came down as one body, standing on the lower one.
    EXPECT_NEAR(cart->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(crate->position().y, 2.5f, 0.05f);

    crate->setParent(nullptr);  // out again: static where it is
    frames(1);
    EXPECT_EQ(crateBox->attachedRigidbody(), nullptr);
    EXPECT_EQ(rb->colliders().size(), 1u);
}

TEST_F(RigidbodyComponents, NodeTeleportOfADynamicBodyMovesTheBody) {
    Node* n = ball("Ball", {0, 5, 0});
    auto* rb = n->getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({1, 0, 0});
    frames(10);
    n->setPosition({-20, 5, 0});
    frames(1);
    EXPECT_NEAR(rb->position().x, -20.0f + 0.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);  // a teleport keeps the velocity
}

TEST_F(RigidbodyComponents, NothingStepsAtTimeScaleZero) {
    Node* n = ball("Ball", {0, 5, 0});
    frames(3);
    const std::uint64_t steps = stepCount();
    const glm::vec3 p = n->position();
    runtime().time().timeScale = 0.0f;
    frames(30);
    EXPECT_EQ(stepCount(), steps);
    EXPECT_EQ(n->position(), p);
    runtime().time().timeScale = 1.0f;
    frames(1);
    EXPECT_EQ(stepCount(), steps + 1);
    EXPECT_LT(n->position().y, p.y);
}

TEST_F(RigidbodyComponents, SceneRunThroughComponentsMatchesTheSameWorldBitForBit) {
    // The component layer must not disturb the simulation: no spurious teleports, pose pushes or shape
    // rebuilds from its node bookkeeping (rotated nodes included). Components get their fields before
    // they go live, as content loading does, so the world sees the same calls as the reference.
    physics::PhysicsWorld reference;
    std::vector<physics::BodyId> expected;
    std::vector<Rigidbody*> bodies;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto addStaticBox = [&](const glm::vec3& p, const glm::vec3& size) {
        Node* n = node("Box", p);
        n->setActive(false);
        n->addComponent<BoxCollider>()->setSize(size);
        n->setActive(true);
        physics::ColliderDesc d;
        d.shape = physics::ColliderShape::box(size);
        d.localPose.position = p;
        reference.createCollider(d);
    };
    addStaticBox({0, -0.5f, 0}, {40, 1, 40});
    for (int i = 0; i < 6; ++i)
        addStaticBox({static_cast<float>(i) * 2.0f - 5.0f, 0.4f, 0}, {1, 0.8f, 3});
    for (int i = 0; i < 24; ++i) {
        const glm::vec3 p(static_cast<float>(i % 6) * 2.0f - 5.0f, 2.0f + static_cast<float>(i / 6),
                          unit(rng));
        const glm::quat q =
            glm::normalize(glm::angleAxis(unit(rng), glm::normalize(glm::vec3(unit(rng), 0.3f, 1))));
        Node* n = node("Capsule", p);
        n->setLocalRotation(q);
        n->setActive(false);
        bodies.push_back(n->addComponent<Rigidbody>());
        auto* capsule = n->addComponent<CapsuleCollider>();
        capsule->setRadius(0.3f);
        capsule->setHeight(1.4f);
        n->setActive(true);

        physics::BodyDesc bd;
        bd.pose = {n->position(), n->rotation()};
        const physics::BodyId id = reference.createBody(bd);
        physics::ColliderDesc cd;
        cd.shape = physics::ColliderShape::capsule(0.3f, 1.4f);
        reference.createCollider(cd, id);
        expected.push_back(id);
    }
    for (int step = 0; step < 300; ++step) {
        frames(1);
        reference.step(kStep);
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        const physics::Pose want = reference.bodyPose(expected[i]);
        EXPECT_EQ(bodies[i]->position(), want.position);
        EXPECT_EQ(bodies[i]->rotation(), want.rotation);
        EXPECT_EQ(bodies[i]->velocity(), reference.velocity(expected[i]));
        EXPECT_EQ(bodies[i]->node()->position(), want.position);
    }
    // The same contacts, but no component listens for them: the scene's world collects none.
    EXPECT_FALSE(reference.collisionEvents().empty());
    EXPECT_TRUE(physics().world().collisionEvents().empty());
    EXPECT_EQ(physics().world().stats().eventManifolds, 0u);
}

}  // namespace
}  // namespace engine::testing
