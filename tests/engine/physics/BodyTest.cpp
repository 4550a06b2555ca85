// Bodies: gravity, landing and sleeping, force modes, drag, constraints, kinematic pushing, centre of
// mass and inertia, type changes, and the errors for bad input.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/TriangleMesh.h"

namespace engine::physics::testing {
namespace {

using Bodies = PhysicsFixture;

// Ten steps of 0.02 s give -1.962 m/s while the box is still far above the ground. It rests with
// its centre at 0.5, half its height, and has to stay there once asleep.
TEST_F(Bodies, FallingBodyFallsLandsAndComesToRest) {
    addGround();
    const BodyId box = addBox({0, 5, 0});
    steps(10);
    // Gravity is integrated once per step: v = g * t exactly, before anything is hit.
    EXPECT_NEAR(world.velocity(box).y, -9.81f * 10 * kDt, 1e-4f);
    simulate(3.0f);
    EXPECT_NEAR(world.bodyPose(box).position.y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(world.velocity(box)), 0.05f);
    simulate(3.0f);
    EXPECT_TRUE(world.isSleeping(box));
    EXPECT_NEAR(world.bodyPose(box).position.y, 0.5f, 0.02f);
}

// Force divides by mass and multiplies by dt: 4 / 2 * 0.02 = 0.04, and 3 / (1/3) * 0.02 = 0.18 for
// the torque. Acceleration leaves out mass and inertia, Impulse leaves out dt, and VelocityChange
// leaves out both.
struct ModeCase {
    ForceMode mode;
    float linear;   // expected dv.x for a force of 4 N on 2 kg
    float angular;  // expected dw.z for a torque of 3 N m on inertia 1/3
};

TEST_F(Bodies, EachForceModeGivesItsVelocityChangeForOneStep) {
    // 2 kg unit cube: inertia m/6 = 1/3 about every axis. dt = 0.02.
    const ModeCase cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * kDt, 3.0f * 3.0f * kDt},
        {ForceMode::Acceleration, 4.0f * kDt, 3.0f * kDt},
        {ForceMode::Impulse, 4.0f / 2.0f, 3.0f * 3.0f},
        {ForceMode::VelocityChange, 4.0f, 3.0f},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const BodyId b = addBox({0, 50, 0}, glm::vec3(1.0f), 2.0f);
        // Without gravity and angular drag, the added force and torque are what changes the
        // velocities, so they can be compared with the table directly.
        world.setUseGravity(b, false);
        world.setAngularDrag(b, 0.0f);
        ASSERT_NEAR(world.inertiaTensor(b).x, 2.0f / 6.0f, 1e-6f);
        world.addForce(b, {4, 0, 0}, c.mode);
        world.addTorque(b, {0, 0, 3}, c.mode);
        // Nothing happens before the step.
        EXPECT_EQ(world.velocity(b), glm::vec3(0.0f));
        steps(1);
        EXPECT_NEAR(world.velocity(b).x, c.linear, 1e-5f);
        EXPECT_NEAR(world.angularVelocity(b).z, c.angular, 1e-4f);
        EXPECT_NEAR(world.velocity(b).y, 0.0f, 1e-6f);
        // Added once: the next step keeps the velocity.
        steps(1);
        EXPECT_NEAR(world.velocity(b).x, c.linear, 1e-5f);
        EXPECT_NEAR(world.angularVelocity(b).z, c.angular, 1e-4f);
        // The next mode puts its box in the same place, so this one has to go or the two would
        // overlap.
        destroyWithColliders(b);
    }
}

// Each step divides the velocity by 1 + drag * dt. With drag 2 that is 10 / 1.04^25, about 3.751;
// an exponential decay would give about 3.679 and miss the tolerance.
TEST_F(Bodies, DragFollowsTheDocumentedFormula) {
    const BodyId b = addBox({0, 50, 0});
    world.setUseGravity(b, false);
    world.setDrag(b, 2.0f);
    world.setAngularDrag(b, 5.0f);
    world.setVelocity(b, {10, 0, 0});
    world.setAngularVelocity(b, {0, 1, 0});
    steps(25);
    EXPECT_NEAR(world.velocity(b).x, 10.0f / std::pow(1.0f + 2.0f * kDt, 25.0f), 1e-4f);
    EXPECT_NEAR(world.angularVelocity(b).y, 1.0f / std::pow(1.0f + 5.0f * kDt, 25.0f), 1e-5f);
}

TEST_F(Bodies, EachConstraintFreezesItsAxis) {
    // The order matters: entries 0 to 2 freeze positions x, y, z and 3 to 5 rotations x, y, z, and
    // the checks below derive the component from the index.
    const BodyConstraints flags[] = {BodyConstraints::FreezePositionX, BodyConstraints::FreezePositionY,
                                     BodyConstraints::FreezePositionZ, BodyConstraints::FreezeRotationX,
                                     BodyConstraints::FreezeRotationY, BodyConstraints::FreezeRotationZ};
    for (int axis = 0; axis < 6; ++axis) {
        SCOPED_TRACE(axis);
        BodyDesc d;
        d.pose.position = {0, 20, 0};
        d.constraints = flags[axis];
        const BodyId b = world.createBody(d);
        // Unequal sides give a different inertia about each axis, so a frozen axis has to hold
        // while the body turns unevenly about the other two.
        addCollider(b, ColliderShape::box({1, 2, 3}));
        const Pose start = world.bodyPose(b);
        for (int i = 0; i < 20; ++i) {
            // Force and torque have a part along all three axes, so a constraint that leaks shows
            // up as a nonzero component. They act for one step, hence the repeat inside the loop.
            world.addForce(b, {3, 4, 5});
            world.addTorque(b, {1, 2, 3});
            steps(1);
        }
        const glm::vec3 v = world.velocity(b);
        const glm::vec3 w = world.angularVelocity(b);
        const Pose end = world.bodyPose(b);
        for (int k = 0; k < 3; ++k) {
            if (axis < 3) {
                // Position frozen on one axis, free on the others.
                EXPECT_EQ(v[k] == 0.0f, k == axis) << "velocity component " << k;
                // Tests both directions: the frozen component must equal its start exactly, and
                // the free ones must have moved. A body that is stuck altogether fails too.
                EXPECT_EQ(end.position[k] == start.position[k], k == axis) << "position component " << k;
            } else {
                // Index 3 means rotation x, so subtracting 3 gives the component; for axis 4 it is
                // y that must be exactly zero.
                EXPECT_EQ(w[k] == 0.0f, k == axis - 3) << "angular component " << k;
            }
        }
        destroyWithColliders(b);
    }
}

TEST_F(Bodies, FrozenRotationHoldsWhileTheBodyTumblesAgainstTheGround) {
    addGround();
    BodyDesc d;
    d.pose.position = {0, 2, 0};
    // Y stays free. The spin set below has 4 about both x and z, which the constraint has to keep
    // from tilting the capsule.
    d.constraints = BodyConstraints::FreezeRotationX | BodyConstraints::FreezeRotationZ;
    const BodyId b = world.createBody(d);
    addCollider(b, ColliderShape::capsule(0.5f, 2.0f));
    world.setVelocity(b, {3, 0, 1});
    world.setAngularVelocity(b, {4, 2, 4});
    simulate(2.0f);
    // The y part of the rotated up vector is the cosine of the tilt, so a tolerance of 1e-4 allows
    // about 0.8 degrees.
    const glm::vec3 up = world.bodyPose(b).rotation * glm::vec3(0, 1, 0);
    // Only yaw is free, so the capsule still stands upright on the ground.
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);
    // The capsule is 2 high including its caps, so its centre stands at 1.
    EXPECT_NEAR(world.bodyPose(b).position.y, 1.0f, 0.03f);
}

// The boxes are each 1 wide along x, so the pusher makes contact when it reaches x = 1 and pushes
// for the remaining 2 units of its path.
TEST_F(Bodies, KinematicBodyMovedStepByStepPushesADynamicOne) {
    addGround();
    const BodyId pushed = addBox({2, 0.5f, 0});
    const BodyId pusher = addBody({0, 0.5f, 0}, BodyType::Kinematic);
    addCollider(pusher, ColliderShape::box({1, 1, 2}));
    simulate(0.5f);
    for (int i = 1; i <= 150; ++i) {
        Pose p;
        p.position = {0.02f * static_cast<float>(i), 0.5f, 0};
        // A new target is given before each step, and the velocity comes from the distance: 0.02
        // in 0.02 s is 1 unit per second.
        world.movePose(pusher, p);
        steps(1);
    }
    EXPECT_NEAR(world.bodyPose(pusher).position.x, 3.0f, 1e-5f);
    EXPECT_NEAR(world.velocity(pusher).x, 1.0f, 1e-3f);
    // Touching boxes have centres 1 apart; the limit of 0.95 leaves room for slight penetration.
    const float ahead = world.bodyPose(pushed).position.x - world.bodyPose(pusher).position.x;
    EXPECT_GT(world.bodyPose(pushed).position.x, 3.4f);
    EXPECT_GT(ahead, 0.95f);  // pushed ahead, not passed through
    // A teleport is not a move: no velocity from it.
    Pose far;
    far.position = {50, 0.5f, 0};
    world.setBodyPose(pusher, far);
    steps(1);
    EXPECT_NEAR(glm::length(world.velocity(pusher)), 0.0f, 1e-5f);
}

// The automatic centre is weighted by volume: (1 * 0 + 2 * 3) / 3 = 2 in the body's frame, and 12
// in the world because the body sits at x = 10.
TEST_F(Bodies, CentreOfMassFollowsColliderVolumesUnlessSet) {
    const BodyId b = addBody({10, 20, 0});
    world.setUseGravity(b, false);
    addCollider(b, ColliderShape::box(glm::vec3(1.0f)));  // volume 1 at x = 0
    Pose right;
    right.position = {3, 0, 0};
    addCollider(b, ColliderShape::box({2, 1, 1}), 0, false, right);  // volume 2 at x = 3
    EXPECT_NEAR(world.centerOfMass(b).x, 2.0f, 1e-5f);
    EXPECT_NEAR(world.worldCenterOfMass(b).x, 12.0f, 1e-5f);
    // The body's own frame is unchanged by where its centre of mass is.
    EXPECT_NEAR(world.bodyPose(b).position.x, 10.0f, 1e-5f);

    world.setCenterOfMass(b, {0, 1, 0});
    EXPECT_NEAR(world.centerOfMass(b).y, 1.0f, 1e-6f);
    EXPECT_NEAR(world.bodyPose(b).position.x, 10.0f, 1e-5f);
    // Drops the explicit centre and goes back to the one derived from the colliders, so x is 2
    // again.
    world.resetCenterOfMass(b);
    EXPECT_NEAR(world.centerOfMass(b).x, 2.0f, 1e-5f);

    // A push through the centre of mass does not spin the body; one off it does, the right way.
    world.addForceAtPosition(b, {0, 0, 5}, world.worldCenterOfMass(b), ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(glm::length(world.angularVelocity(b)), 0.0f, 1e-6f);
    // The torque is arm x force: (1, 0, 0) x (0, 0, 5) = (0, -5, 0), hence the negative y spin
    // below.
    world.addForceAtPosition(b, {0, 0, 5}, world.worldCenterOfMass(b) + glm::vec3(1, 0, 0),
                             ForceMode::Impulse);
    steps(1);
    EXPECT_LT(world.angularVelocity(b).y, -0.1f);  // +x arm, +z push: turns about -y
}

TEST_F(Bodies, InertiaComesFromTheShapes) {
    // 12 kg box of 1 x 2 x 3: I = m/12 (b^2 + c^2, ...) = (13, 10, 5).
    const BodyId box = addBody({0, 10, 0}, BodyType::Dynamic, 12.0f);
    addCollider(box, ColliderShape::box({1, 2, 3}));
    const glm::vec3 i = world.inertiaTensor(box);
    EXPECT_NEAR(i.x, 13.0f, 1e-4f);
    EXPECT_NEAR(i.y, 10.0f, 1e-4f);
    EXPECT_NEAR(i.z, 5.0f, 1e-4f);
    // Solid sphere: 2/5 m r^2, whatever the mass is changed to later.
    const BodyId ball = addBody({5, 10, 0}, BodyType::Dynamic, 5.0f);
    addCollider(ball, ColliderShape::sphere(2.0f));
    EXPECT_NEAR(world.inertiaTensor(ball).y, 0.4f * 5.0f * 4.0f, 1e-4f);
    world.setMass(ball, 10.0f);
    // Doubling the mass takes the inertia from 8 to 16 without touching the collider.
    EXPECT_NEAR(world.inertiaTensor(ball).y, 0.4f * 10.0f * 4.0f, 1e-4f);
}

// Waking happens inside the call that causes it: both checks for an awake body come before the
// next step.
TEST_F(Bodies, SleepingBodyWakesOnForceAndWhenItsSupportGoes) {
    const ColliderId ground = addGround();
    const BodyId box = addBox({0, 0.5f, 0});
    simulate(4.0f);
    ASSERT_TRUE(world.isSleeping(box));
    world.addForce(box, {0, 3, 0}, ForceMode::Impulse);
    EXPECT_FALSE(world.isSleeping(box));
    simulate(6.0f);
    ASSERT_TRUE(world.isSleeping(box));
    world.destroyCollider(ground);
    EXPECT_FALSE(world.isSleeping(box));
    simulate(0.5f);
    // With its support still there, the box would have stayed at y = 0.5.
    EXPECT_LT(world.bodyPose(box).position.y, -0.5f);
}

// Five steps of falling give the body a velocity before the first switch; as a kinematic body it
// must not drift on with it.
TEST_F(Bodies, TypeChangesKeepThePoseAndChangeTheMotion) {
    const BodyId b = addBox({0, 10, 0});
    steps(5);
    world.setBodyType(b, BodyType::Kinematic);
    const float y = world.bodyPose(b).position.y;
    simulate(0.5f);
    EXPECT_FLOAT_EQ(world.bodyPose(b).position.y, y);
    world.setBodyType(b, BodyType::Static);
    // A static body ignores this. Were the push kept for later, the body would shoot upwards after
    // the switch back to dynamic, and the last check would fail.
    world.addForce(b, {0, 100, 0}, ForceMode::VelocityChange);
    simulate(0.5f);
    EXPECT_FLOAT_EQ(world.bodyPose(b).position.y, y);
    world.setBodyType(b, BodyType::Dynamic);
    simulate(0.5f);
    EXPECT_LT(world.bodyPose(b).position.y, y - 1.0f);
}

TEST_F(Bodies, DestroyedBodyLeavesItsCollidersAsStaticGeometry) {
    const BodyId platform = addBody({5, 2, 0}, BodyType::Dynamic);
    const ColliderId deck = addCollider(platform, ColliderShape::box({4, 1, 4}));
    steps(3);
    // Read just before the destroy because the platform has been falling for three steps; the deck
    // must stay where it is now, not where it was created.
    const Pose before = world.colliderWorldPose(deck);
    world.destroyBody(platform);
    EXPECT_FALSE(world.isAlive(platform));
    ASSERT_TRUE(world.isAlive(deck));
    EXPECT_FALSE(world.colliderBody(deck).valid());
    EXPECT_NEAR(glm::length(world.colliderWorldPose(deck).position - before.position), 0.0f, 1e-5f);
    // The deck now holds a falling box.
    const BodyId box = addBox(before.position + glm::vec3(0, 3, 0));
    simulate(3.0f);
    // Half the deck's thickness plus half the box's height: 0.5 + 0.5 = 1 between the centres.
    EXPECT_NEAR(world.bodyPose(box).position.y, before.position.y + 1.0f, 0.03f);
}

TEST_F(Bodies, DisabledBodyLeavesSimulationAndQueries) {
    const BodyId b = addBox({0, 10, 0});
    // The body keeps its id and a readable pose while disabled, and enabling it brings back both
    // its motion and its ray hits.
    world.setBodyEnabled(b, false);
    simulate(0.5f);
    EXPECT_FLOAT_EQ(world.bodyPose(b).position.y, 10.0f);
    RaycastHit hit;
    EXPECT_FALSE(world.raycast({{0, 20, 0}, {0, -1, 0}}, hit));
    world.setBodyEnabled(b, true);
    EXPECT_TRUE(world.raycast({{0, 20, 0}, {0, -1, 0}}, hit));
    simulate(0.5f);
    EXPECT_LT(world.bodyPose(b).position.y, 9.0f);
}

// A rejected create returns an invalid id and a rejected setter leaves the old value. The counts
// of 1 also require that an error is logged once and not repeated.
TEST_F(Bodies, BadInputIsRejectedWithAnErrorNamingTheProblem) {
    log::Capture capture;
    BodyDesc heavy;
    heavy.mass = -1.0f;
    EXPECT_FALSE(world.createBody(heavy).valid());
    EXPECT_EQ(capture.countContaining(log::Level::Error, "createBody: mass must be positive"), 1);

    const BodyId b = addBox({0, 0, 0});
    world.setDrag(b, -3.0f);
    EXPECT_EQ(capture.countContaining(log::Level::Error, "setDrag: drag must be >= 0"), 1);
    EXPECT_EQ(world.drag(b), 0.0f);

    ColliderDesc flat;
    flat.shape = ColliderShape::box({1, 0, 1});
    EXPECT_FALSE(world.createCollider(flat, b).valid());
    EXPECT_EQ(capture.countContaining(log::Level::Error, "box size (1, 0, 1) must be positive"), 1);

    ColliderDesc layered;
    layered.layer = 32;
    EXPECT_FALSE(world.createCollider(layered).valid());
    EXPECT_EQ(capture.countContaining(log::Level::Error, "layer must be in 0..31, got 32"), 1);

    // The mesh itself is valid, so the failure below comes from attaching it to a dynamic body.
    auto mesh = TriangleMesh::create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1}, "ramp");
    ASSERT_TRUE(mesh);
    ColliderDesc meshDesc;
    meshDesc.shape = ColliderShape::triangleMesh(mesh);
    EXPECT_FALSE(world.createCollider(meshDesc, b).valid());
    EXPECT_EQ(
        capture.countContaining(log::Level::Error, "triangle mesh 'ramp' can only be attached to a static"),
        1);

    // With a single vertex, 0 is the one valid index; the third entry, at position 2, is out of
    // range.
    EXPECT_FALSE(TriangleMesh::create({{0, 0, 0}}, {0, 0, 5}, "broken"));
    EXPECT_EQ(capture.countContaining(log::Level::Error, "'broken': index 2 is 5"), 1);

    world.destroyBody(b);
    // The id is stale after the destroy: using it logs an error and changes nothing.
    world.setVelocity(b, {1, 0, 0});
    EXPECT_EQ(capture.countContaining(log::Level::Error, "setVelocity: body"), 1);
    world.step(0.0f);
    EXPECT_EQ(capture.countContaining(log::Level::Error, "step: dt must be positive"), 1);
    // The rejected step does not count, and no other step ran in this test.
    EXPECT_EQ(world.stepCount(), 0u);
}

}  // namespace
}  // namespace engine::physics::testing
