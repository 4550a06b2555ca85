// Collider materials: friction and restitution per collider, their combine modes, the world's default
// material, and the checks on bad values.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace engine::physics {
namespace {

using testing::kDt;

// Checks how contact materials act on motion by comparing measured speeds, distances and heights
// with simple mechanics. `SlideWorld` supplies a ground and boxes that cannot rotate, and its
// `speedAfterSlide` settles a box, pushes it and reports what friction has left of the push. The
// remaining tests cover the combine rules by themselves, bouncing, the world's default material
// and rejected values. `material` uses one coefficient for both static and dynamic friction and
// one mode for both friction and restitution.
PhysicsMaterial material(float friction, CombineMode mode = CombineMode::Average, float restitution = 0.0f) {
    return {friction, friction, restitution, mode, mode};
}

struct SlideWorld {
    explicit SlideWorld(const WorldSettings& settings = {}) : world(settings) {}

    // The slab's centre is placed half its thickness below the origin along the tilted normal, so
    // its top face passes through the origin at any tilt. With no material given, the world
    // default applies.
    ColliderId ground(std::optional<PhysicsMaterial> m, const glm::quat& tilt = glm::quat(1, 0, 0, 0)) {
        ColliderDesc d;
        d.shape = ColliderShape::box({100, 1, 100});
        d.localPose.position = tilt * glm::vec3(0, -0.5f, 0);
        d.localPose.rotation = tilt;
        d.material = m;
        return world.createCollider(d);
    }
    BodyId box(std::optional<PhysicsMaterial> m, const glm::vec3& at,
               const glm::quat& tilt = glm::quat(1, 0, 0, 0)) {
        BodyDesc b;
        b.pose.position = at;
        b.pose.rotation = tilt;
        // A box free to turn could tumble, and its speed would no longer depend on sliding
        // friction alone.
        b.constraints = BodyConstraints::FreezeRotation;
        const BodyId id = world.createBody(b);
        ColliderDesc d;
        d.shape = ColliderShape::box(glm::vec3(1.0f));
        d.material = m;
        world.createCollider(d, id);
        return id;
    }
    // Settles the box on the ground, pushes it along x at 5 m/s and returns its speed 0.5 s later.
    float speedAfterSlide(BodyId b) {
        // 25 steps are 0.5 s. Settling first means that the push starts with the box already in
        // contact with the ground.
        for (int i = 0; i < 25; ++i)
            world.step(kDt);
        world.setVelocity(b, {5, 0, 0});
        for (int i = 0; i < 25; ++i)
            world.step(kDt);
        return world.velocity(b).x;
    }
    PhysicsWorld world;
};

TEST(PhysicsMaterial, GoverningModeAndCombination) {
    // Together these three fix the precedence as Average, Minimum, Multiply, Maximum, from weakest
    // to strongest. The winner is the second argument in the first line and the first argument in
    // the others.
    EXPECT_EQ(governingMode(CombineMode::Average, CombineMode::Minimum), CombineMode::Minimum);
    EXPECT_EQ(governingMode(CombineMode::Maximum, CombineMode::Multiply), CombineMode::Maximum);
    EXPECT_EQ(governingMode(CombineMode::Multiply, CombineMode::Minimum), CombineMode::Multiply);
    EXPECT_FLOAT_EQ(combine(0.2f, 0.6f, CombineMode::Average), 0.4f);
    EXPECT_FLOAT_EQ(combine(0.2f, 0.6f, CombineMode::Minimum), 0.2f);
    EXPECT_FLOAT_EQ(combine(0.2f, 0.6f, CombineMode::Maximum), 0.6f);
    EXPECT_FLOAT_EQ(combine(0.5f, 0.6f, CombineMode::Multiply), 0.3f);
}

// A box sliding at 5 m/s loses mu * g * t of its speed; mu comes from both materials and the mode.
TEST(PhysicsMaterial, SlidingFrictionFollowsTheCombinedCoefficient) {
    struct Case {
        const char* name;
        PhysicsMaterial box;
        PhysicsMaterial ground;
        float mu;
    };
    const Case cases[] = {
        {"frictionless capsule rule", PhysicsMaterial::frictionless(), material(0.6f), 0.0f},
        {"average", material(0.2f), material(0.6f), 0.4f},
        {"multiply", material(0.5f, CombineMode::Multiply), material(0.6f), 0.3f},
        {"maximum beats minimum", material(0.1f, CombineMode::Maximum), material(0.6f, CombineMode::Minimum),
         0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlideWorld s;
        s.ground(c.ground);
        const BodyId b = s.box(c.box, {0, 0.5f, 0});
        // For mu = 0.4 this is 5 - 0.4 * 9.81 * 0.5 = 3.04 m/s. An error of 0.1 in mu shifts the
        // result by 0.49, well outside the tolerance of 0.15.
        const float expected = 5.0f - c.mu * 9.81f * 0.5f;
        EXPECT_NEAR(s.speedAfterSlide(b), expected, 0.15f);
    }
}

TEST(PhysicsMaterial, StaticFrictionHoldsABoxOnASlopeThatDynamicFrictionCannot) {
    const glm::quat tilt = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1));  // tan 20 deg = 0.36
    // The two values lie on either side of tan 20 degrees. Dynamic friction is 0.1 in both runs,
    // too little to hold the box, so only static friction can keep it in place.
    for (float staticFriction : {0.5f, 0.2f}) {
        SCOPED_TRACE(staticFriction);
        SlideWorld s;
        PhysicsMaterial m{staticFriction, 0.1f, 0.0f, CombineMode::Minimum, CombineMode::Average};
        s.ground(m, tilt);
        // Half the box's height along the slope's normal puts its underside flush with the
        // surface.
        const glm::vec3 start = tilt * glm::vec3(0, 0.5f, 0);
        const BodyId b = s.box(m, start, tilt);
        // The first 20 steps are left out of the measurement, so small shifts while the contact
        // forms do not count as sliding.
        for (int i = 0; i < 20; ++i)
            s.world.step(kDt);
        const glm::vec3 settled = s.world.bodyPose(b).position;
        for (int i = 0; i < 50; ++i)
            s.world.step(kDt);
        const float moved = glm::length(s.world.bodyPose(b).position - settled);
        if (staticFriction > 0.36f) {
            EXPECT_LT(moved, 0.02f);
        } else {
            // Sliding at mu = 0.1 accelerates the box at about 2.4 m/s2, which gives more than 1 m
            // in the 50 measured steps.
            EXPECT_GT(moved, 0.3f);
        }
    }
}

TEST(PhysicsMaterial, RestitutionMakesABallBounce) {
    for (float restitution : {0.0f, 0.9f}) {
        SCOPED_TRACE(restitution);
        PhysicsWorld world;
        ColliderDesc g;
        g.shape = ColliderShape::box({100, 1, 100});
        g.localPose.position = {0, -0.5f, 0};
        world.createCollider(g);
        BodyDesc bd;
        bd.pose.position = {0, 3, 0};
        const BodyId ball = world.createBody(bd);
        ColliderDesc d;
        d.shape = ColliderShape::sphere(0.5f);
        // Maximum keeps the ball's restitution from being averaged with that of the ground, which
        // uses the default material.
        d.material = material(0.5f, CombineMode::Maximum, restitution);
        world.createCollider(d, ball);
        float lowest = 10.0f;
        float peakAfterBounce = 0.0f;
        for (int i = 0; i < 150; ++i) {
            world.step(kDt);
            const float y = world.bodyPose(ball).position.y;
            lowest = std::min(lowest, y);
            // The peak is tracked only after the ball has come down close to its resting height of
            // 0.5; otherwise the start at y = 3 would count as a bounce.
            if (lowest < 0.6f) peakAfterBounce = std::max(peakAfterBounce, y);
        }
        if (restitution > 0.0f) {
            // The ball drops 2.5 m, and a restitution of 0.9 returns about 0.81 of that, so the
            // centre could rise to about 2.5. The limit leaves ample room for losses.
            EXPECT_GT(peakAfterBounce, 1.5f);
        } else {
            EXPECT_LT(peakAfterBounce, 0.6f);
        }
    }
}

TEST(PhysicsMaterial, TheWorldDefaultAppliesToCollidersWithoutOne) {
    WorldSettings settings;
    settings.defaultMaterial = PhysicsMaterial::frictionless();
    SlideWorld s(settings);
    s.ground(std::nullopt);
    const BodyId b = s.box(std::nullopt, {0, 0.5f, 0});
    EXPECT_EQ(s.world.colliderMaterial(s.world.bodyColliders(b)[0]), PhysicsMaterial::frictionless());
    // With neither collider bringing its own material, the full 5 m/s must survive.
    EXPECT_NEAR(s.speedAfterSlide(b), 5.0f, 0.05f);
}

TEST(PhysicsMaterial, MaterialChangesApplyAtTheNextStep) {
    SlideWorld s;
    s.ground(material(0.6f));
    const BodyId b = s.box(material(0.6f), {0, 0.5f, 0});
    s.world.setColliderMaterial(s.world.bodyColliders(b)[0], PhysicsMaterial::frictionless());
    // Had the old material still applied, friction of 0.6 would have cut the speed to about 2.1
    // m/s.
    EXPECT_NEAR(s.speedAfterSlide(b), 5.0f, 0.05f);
}

TEST(PhysicsMaterial, InvalidMaterialsAreRejected) {
    // One fault per entry: negative static friction, dynamic friction that is not a number, and
    // restitution above 1.
    const PhysicsMaterial bad[] = {
        {-0.1f, 0.5f, 0.0f, CombineMode::Average, CombineMode::Average},
        {0.5f, NAN, 0.0f, CombineMode::Average, CombineMode::Average},
        {0.5f, 0.5f, 1.5f, CombineMode::Average, CombineMode::Average},
    };
    PhysicsWorld world;
    ColliderDesc good;
    good.shape = ColliderShape::sphere(1.0f);
    const ColliderId kept = world.createCollider(good);
    for (const PhysicsMaterial& m : bad) {
        EXPECT_NE(*materialProblem(m), '\0');
        ColliderDesc d = good;
        d.material = m;
        EXPECT_FALSE(world.createCollider(d).valid());
        world.setColliderMaterial(kept, m);
        // A refused change must leave the collider as it was. `kept` was created without a
        // material, so it still reports the default one.
        EXPECT_EQ(world.colliderMaterial(kept), PhysicsMaterial{});
    }
}

}  // namespace
}  // namespace engine::physics
