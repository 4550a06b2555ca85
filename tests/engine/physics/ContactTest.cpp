// Collision and trigger events: enter, stay and exit, their data and order, and the changes between
// steps that end or start contacts (disable, destroy, trigger to solid, layers).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"

namespace engine::physics::testing {
namespace {

// Runs small scenes in PhysicsFixture and compares the recorded events with counts worked out from
// the motion. A scene builds colliders and bodies in `world`, then `steps` or `simulate` advances
// it 0.02 s at a time and copies the events of every step into `log`, so assertions can look back
// over the whole run. A change made between steps shows up as an event only once the next step has
// run, which is why a `steps(1)` often stands between a change and its check. `at` builds a pose
// with the default rotation.
Pose at(const glm::vec3& p) {
    Pose pose;
    pose.position = p;
    return pose;
}

using Contacts = PhysicsFixture;

TEST_F(Contacts, LandingEntersStaysAndLiftingExits) {
    const ColliderId ground = addGround();
    world.setColliderUserHandle(ground, 7);
    // The 1 m box starts with its underside 1.5 m above the ground, which is the drop behind the
    // impact speed checked below.
    const BodyId box = addBox({0, 2, 0});
    world.setBodyUserHandle(box, 42);
    const ColliderId boxCollider = world.bodyColliders(box)[0];
    simulate(2.0f);
    ASSERT_EQ(log.collisionCount(ContactPhase::Enter, ground, boxCollider), 1);
    // `enter` refers to an element of `log.collisions`, so it must not be used once another step
    // is recorded: the vector may grow and move its elements. The assertion above keeps the
    // pointer from being null here.
    const EventLog::Collision& enter = *log.firstCollision(ContactPhase::Enter, ground, boxCollider);
    // Side a is the lower collider id (the ground); the relative velocity is the impact speed.
    EXPECT_EQ(enter.event.a.collider, ground);
    EXPECT_EQ(enter.event.a.colliderHandle, 7u);
    EXPECT_FALSE(enter.event.a.body.valid());
    EXPECT_EQ(enter.event.b.body, box);
    EXPECT_EQ(enter.event.b.bodyHandle, 42u);
    // sqrt(2 * 9.81 * 1.5) is 5.42 m/s. The sign is positive because this is a's velocity minus
    // b's: the ground stands still and the box moves down. One step of gravity adds about 0.2 m/s,
    // which the tolerance covers.
    EXPECT_NEAR(enter.event.relativeVelocity.y, std::sqrt(2.0f * 9.81f * 1.5f), 0.3f);
    ASSERT_GE(enter.points.size(), 1u);
    for (const ContactPoint& p : enter.points) {
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_NEAR(p.normal.y, -1.0f, 1e-3f);  // from b (the box) towards a (the ground)
        EXPECT_LT(p.separation, 0.01f);
    }
    const int stays = log.collisionCount(ContactPhase::Stay, ground, boxCollider);
    // One stay is due for each step after the enter: if the box entered at step 28 of 100, there
    // would be 72.
    EXPECT_EQ(static_cast<std::uint64_t>(stays), world.stepCount() - enter.step);

    world.setUseGravity(box, false);
    world.setBodyPose(box, at({0, 10, 0}));
    steps(1);
    EXPECT_EQ(log.collisionCount(ContactPhase::Exit, ground, boxCollider), 1);
    // Ten further steps must neither repeat the exit nor add a stay.
    steps(10);
    EXPECT_EQ(log.collisionCount(ContactPhase::Exit, ground, boxCollider), 1);
    EXPECT_EQ(log.collisionCount(ContactPhase::Stay, ground, boxCollider), stays);
}

TEST_F(Contacts, EventsAreSortedByColliderIdsAndChildrenArePairedSeparately) {
    const ColliderId ground = addGround();
    // A bench on two legs: each leg is its own pair with the ground.
    const BodyId bench = addBody({0, 0.6f, 0});
    const ColliderId legA = addCollider(bench, ColliderShape::box({0.2f, 1, 0.2f}), 0, false, at({-1, 0, 0}));
    const ColliderId legB = addCollider(bench, ColliderShape::box({0.2f, 1, 0.2f}), 0, false, at({1, 0, 0}));
    // These stand at x = 3, 5, 7 and 9 with 1 m gaps, so they touch the ground but not each other
    // or the bench.
    for (int i = 0; i < 4; ++i)
        addBox({3.0f + 2.0f * static_cast<float>(i), 0.6f, 0});
    steps(20);
    EXPECT_GE(log.collisionCount(ContactPhase::Stay, ground, legA), 5);
    EXPECT_GE(log.collisionCount(ContactPhase::Stay, ground, legB), 5);
    const auto events = world.collisionEvents();
    // Two legs and four boxes make six pairs with the ground, with one event per pair in the
    // latest step.
    ASSERT_EQ(events.size(), 6u);
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_LT(events[i].a.collider, events[i].b.collider);
        if (i > 0) {
            // Order is by a's id, then by b's. The comparison is strict, so a pair listed twice
            // would fail too.
            EXPECT_TRUE(events[i - 1].a.collider < events[i].a.collider ||
                        (events[i - 1].a.collider == events[i].a.collider &&
                         events[i - 1].b.collider < events[i].b.collider));
        }
    }
}

TEST_F(Contacts, DisablingOrDestroyingMidContactDeliversExitOnce) {
    const ColliderId ground = addGround();
    const BodyId resting = addBox({0, 0.5f, 0});
    const ColliderId restingCollider = world.bodyColliders(resting)[0];
    const BodyId other = addBox({5, 0.5f, 0});
    const ColliderId otherCollider = world.bodyColliders(other)[0];
    // The collider and body handles differ so that a mix-up between them would show in the exit
    // event.
    world.setColliderUserHandle(otherCollider, 5);
    world.setBodyUserHandle(other, 6);
    simulate(1.0f);
    ASSERT_EQ(log.collisionCount(ContactPhase::Enter, ground, restingCollider), 1);

    world.setColliderEnabled(restingCollider, false);
    world.destroyBody(other);  // its collider stays as static geometry: the pair now has no body
    world.destroyCollider(otherCollider);
    steps(1);
    EXPECT_EQ(log.collisionCount(ContactPhase::Exit, ground, restingCollider), 1);
    ASSERT_EQ(log.collisionCount(ContactPhase::Exit, ground, otherCollider), 1);
    // The exit carries what the pair was while it touched, though both ids are gone now.
    const EventLog::Collision& exit = *log.firstCollision(ContactPhase::Exit, ground, otherCollider);
    EXPECT_EQ(exit.event.b.colliderHandle, 5u);
    EXPECT_EQ(exit.event.b.bodyHandle, 6u);
    EXPECT_FALSE(world.isAlive(exit.event.b.collider));
    EXPECT_FALSE(world.isAlive(exit.event.b.body));
    EXPECT_EQ(exit.points.size(), 0u);
    simulate(0.5f);
    EXPECT_EQ(log.collisionCount(ContactPhase::Exit, ground, restingCollider), 1);
    // Free fall over the 26 steps since the collider was disabled is about 1.4 m, which takes the
    // centre from 0.5 to about -0.9.
    EXPECT_LT(world.bodyPose(resting).position.y, 0.0f);  // nothing holds it up any more
}

// One pairing of a moving sphere with a stationary 2 m box, where at least one of the two is a
// trigger.
struct PassCase {
    const char* name;
    bool triggerMoves;  // the trigger is on the moving body (else the solid is)
    BodyType mover;
    bool otherIsTrigger;
};

TEST_F(Contacts, TriggerEnterAndExitOnceForABodyPassingThrough) {
    const PassCase cases[] = {
        {"solid body through a static trigger", false, BodyType::Dynamic, false},
        {"kinematic trigger past a static box", true, BodyType::Kinematic, false},
        {"dynamic trigger through a static trigger", true, BodyType::Dynamic, true},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Ids and counts from the previous case must not leak into this one.
        log = {};
        ColliderDesc still;
        still.shape = ColliderShape::box({2, 2, 2});
        still.localPose = at({0, 5, 0});
        // The box is a trigger when the sphere is not, or when both are: true, false and true for
        // the three cases.
        still.isTrigger = !c.triggerMoves || c.otherIsTrigger;
        const ColliderId fixed = world.createCollider(still);
        const BodyId mover = addBody({-5, 5, 0}, c.mover);
        world.setUseGravity(mover, false);
        const ColliderId moving = addCollider(mover, ColliderShape::sphere(0.5f), 0, c.triggerMoves);
        // 5 m/s for 0.02 s is 0.1 m per step, so 100 steps lead from x = -5 to x = 5, right
        // through the box. The kinematic mover gets the same path from `movePose` below.
        world.setVelocity(mover, {5, 0, 0});
        for (int i = 1; i <= 100; ++i) {
            if (c.mover == BodyType::Kinematic)
                world.movePose(mover, at({-5.0f + 0.1f * static_cast<float>(i), 5, 0}));
            steps(1);
        }
        ASSERT_GT(world.bodyPose(mover).position.x, 4.9f);
        EXPECT_EQ(log.triggerCount(ContactPhase::Enter, fixed, moving), 1);
        EXPECT_EQ(log.triggerCount(ContactPhase::Exit, fixed, moving), 1);
        // Overlapping while the sphere's centre is within 1.5 m of the box centre: about 30 steps.
        const int stays = log.triggerCount(ContactPhase::Stay, fixed, moving);
        // One of the roughly 30 overlapping steps is the enter, which leaves about 29 stays; the
        // bounds allow a step or two for rounding at the edges.
        EXPECT_GE(stays, 27);
        EXPECT_LE(stays, 31);
        EXPECT_EQ(log.collisionCount(ContactPhase::Enter, fixed, moving), 0);
        // destroyBody leaves the sphere behind as static geometry. Without destroying it by id as
        // well, it would lie near x = 5 in the path of the next case.
        world.destroyBody(mover);
        world.destroyCollider(moving);
        world.destroyCollider(fixed);
        steps(1);
    }
}

TEST_F(Contacts, ColliderSwitchedFromTriggerToSolidStartsColliding) {
    const ColliderId ground = addGround();
    // A body whose only collider starts as a trigger falls through the ground...
    const BodyId wreck = addBody({0, 12, 0});
    const ColliderId hull = addCollider(wreck, ColliderShape::box(glm::vec3(1)), 0, true);
    // A trigger is not a child of the body's compound shape, hence -1; once it is solid it becomes
    // child 0.
    EXPECT_EQ(world.colliderChildIndex(hull), -1);
    const BodyId sinker = addBody({5, 2, 0});
    addCollider(sinker, ColliderShape::box(glm::vec3(1)), 0, true);
    // 60 steps of free fall cover about 7.2 m, so the sinker ends far below the ground while the
    // wreck is still near y = 4.8.
    simulate(1.2f);
    EXPECT_LT(world.bodyPose(sinker).position.y, -1.0f);
    // ...until it is made solid in mid-air: then it lands.
    ASSERT_GT(world.bodyPose(wreck).position.y, 2.0f);
    world.setTrigger(hull, false);
    EXPECT_EQ(world.colliderChildIndex(hull), 0);
    simulate(2.0f);
    EXPECT_NEAR(world.bodyPose(wreck).position.y, 0.5f, 0.03f);
    EXPECT_EQ(log.collisionCount(ContactPhase::Enter, ground, hull), 1);
    // The hull had not reached the ground while it was a trigger, so no trigger event may exist
    // for this pair.
    EXPECT_EQ(log.triggerCount(ContactPhase::Enter, ground, hull), 0);
}

TEST_F(Contacts, ShapeChangesApplyToQueriesAtOnceAndToTheNextStep) {
    const ColliderId ground = addGround();
    const BodyId box = addBox({0, 0.5f, 0});
    const ColliderId collider = world.bodyColliders(box)[0];
    simulate(1.0f);
    ASSERT_TRUE(world.isSleeping(box) || world.velocity(box).y > -0.05f);
    world.setColliderShape(collider, ColliderShape::box(glm::vec3(3.0f)));
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({{-5, 1.0f, 0}, {1, 0, 0}, 10.0f}, hit));  // the grown box, before any step
    // The ray starts at x = -5 and the grown box's face is at x = -1.5. The old 1 m box would have
    // had its face at -0.5, 4.5 m away.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    simulate(1.5f);
    // Growing about the centre at y = 0.5 put the underside at -1, a full metre into the ground;
    // resting height for the 3 m box is 1.5.
    EXPECT_NEAR(world.bodyPose(box).position.y, 1.5f, 0.03f);  // pushed up out of the ground and resting
    world.setColliderShape(collider, ColliderShape::sphere(0.25f));
    simulate(1.0f);
    EXPECT_NEAR(world.bodyPose(box).position.y, 0.25f, 0.03f);
    EXPECT_GE(log.collisionCount(ContactPhase::Stay, ground, collider), 100);
    // Swapping to the small sphere lifts the shape off the ground, so the pair can end and start
    // again. Whatever the number of rounds, a pair still touching has one enter more than it has
    // exits.
    EXPECT_EQ(log.collisionCount(ContactPhase::Exit, ground, collider),
              log.collisionCount(ContactPhase::Enter, ground, collider) - 1);
}

TEST_F(Contacts, SleepingBodyInsideATriggerStaysUntilTheTriggerGoes) {
    addGround();
    ColliderDesc zone;
    zone.shape = ColliderShape::box({4, 4, 4});
    zone.localPose = at({0, 2, 0});
    zone.isTrigger = true;
    const ColliderId trigger = world.createCollider(zone);
    const BodyId box = addBox({0, 0.5f, 0});
    const ColliderId boxCollider = world.bodyColliders(box)[0];
    simulate(5.0f);
    ASSERT_TRUE(world.isSleeping(box));
    EXPECT_EQ(log.triggerCount(ContactPhase::Enter, trigger, boxCollider), 1);
    const int before = log.triggerCount(ContactPhase::Stay, trigger, boxCollider);
    steps(10);
    // Sleep must not silence the pair: a stay still arrives on each of the ten steps.
    EXPECT_EQ(log.triggerCount(ContactPhase::Stay, trigger, boxCollider), before + 10);
    EXPECT_EQ(log.triggerCount(ContactPhase::Exit, trigger, boxCollider), 0);
    world.destroyCollider(trigger);
    steps(1);
    EXPECT_EQ(log.triggerCount(ContactPhase::Exit, trigger, boxCollider), 1);
}

TEST_F(Contacts, CollisionMatrixDecidesWhichLayersMeet) {
    CollisionMatrix matrix;
    matrix.setCollides(5, 0, false);
    world.setCollisionMatrix(matrix);
    const ColliderId ground = addGround();
    const BodyId ghost = addBody({0, 2, 0});
    const ColliderId ghostCollider = addCollider(ghost, ColliderShape::box(glm::vec3(1)), 5);
    const BodyId solid = addBox({3, 2, 0});
    ColliderDesc zone;
    // Centred on the origin, the zone spans -10 to 10 and contains both bodies from the start, so
    // the ghost's missing trigger event can only come from the matrix.
    zone.shape = ColliderShape::box({20, 20, 20});
    zone.isTrigger = true;
    zone.layer = 0;
    const ColliderId trigger = world.createCollider(zone);
    simulate(1.0f);
    EXPECT_LT(world.bodyPose(ghost).position.y, -1.0f);
    EXPECT_NEAR(world.bodyPose(solid).position.y, 0.5f, 0.03f);
    EXPECT_EQ(log.collisionCount(ContactPhase::Enter, ground, ghostCollider), 0);
    EXPECT_EQ(log.triggerCount(ContactPhase::Enter, trigger, ghostCollider), 0);
    EXPECT_EQ(log.triggerCount(ContactPhase::Enter, trigger, world.bodyColliders(solid)[0]), 1);

    // Allowed again at run time: the ghost, put back above the ground, now lands on it.
    world.setCollisionMatrix(CollisionMatrix());
    world.setBodyPose(ghost, at({0, 2, 0}));
    // The ghost was falling at nearly 10 m/s; clearing that makes the second drop start from rest.
    world.setVelocity(ghost, glm::vec3(0.0f));
    simulate(1.5f);
    EXPECT_NEAR(world.bodyPose(ghost).position.y, 0.5f, 0.03f);
    EXPECT_EQ(log.collisionCount(ContactPhase::Enter, ground, ghostCollider), 1);
}

TEST_F(Contacts, LayersAreMatchedPerChildOfACompound) {
    CollisionMatrix matrix;
    matrix.setCollides(5, 0, false);
    world.setCollisionMatrix(matrix);
    const ColliderId ground = addGround();
    // A hull on layer 0 with a spike on layer 5 hanging 1 m below it: the spike goes into the ground
    // while the hull rests on it.
    const BodyId body = addBody({0, 3, 0});
    const ColliderId hull = addCollider(body, ColliderShape::box({2, 1, 2}));
    const ColliderId spike =
        addCollider(body, ColliderShape::box({0.2f, 2, 0.2f}), 5, false, at({0, -1.5f, 0}));
    // Without rotation the body cannot tip, so its height alone tells which child carries it.
    world.setConstraints(body, BodyConstraints::FreezeRotation);
    simulate(2.0f);
    // The hull's underside is 0.5 m below the body's origin and the spike's tip 2.5 m below. If
    // the spike collided, the body would stop at y = 2.5 instead.
    EXPECT_NEAR(world.bodyPose(body).position.y, 0.5f, 0.03f);
    EXPECT_EQ(log.collisionCount(ContactPhase::Enter, ground, hull), 1);
    EXPECT_EQ(log.collisionCount(ContactPhase::Enter, ground, spike), 0);
}

}  // namespace
}  // namespace engine::physics::testing
