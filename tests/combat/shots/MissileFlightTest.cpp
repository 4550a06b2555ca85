// Guided flight: input limits, the engine's top speed against drag, the steering errors of
// the turn calculation, and a missile that flies onto a moving target.

#include <gtest/gtest.h>

#include "ShotRange.h"
#include "combat/missiles/GuidanceController.h"
#include "combat/missiles/Maneuvring.h"
#include "combat/missiles/PIDController.h"
#include "combat/missiles/VehicleEngines3D.h"
#include "engine/core/MathUtil.h"

namespace Halden::Skirmish::testing {
namespace {

// Flies a guided missile and tests the parts of its control chain: engine inputs, top speed, turn
// errors and the PID controllers. Guidance turns a target position into steering errors, the
// controllers turn those into inputs, and the engines apply them to the rigidbody. The helper
// keeps the node inactive until its pose and all components are set, so they wake together at the
// right place and heading.
VehicleEngines3D* missile(ShotRange& r, const glm::vec3& at, const glm::vec3& heading) {
    engine::Node* n = r.scene.createRoot("Missile");
    n->setActive(false);
    n->setPositionAndRotation(at, engine::lookRotation(heading));
    n->addComponent<engine::Rigidbody>();
    auto* engines = n->addComponent<VehicleEngines3D>();
    n->addComponent<GuidanceController>();
    n->setActive(true);
    return engines;
}

TEST(MissileFlight, InputsAreClampedToTheirLimitsAndRefusedWhileDisabled) {
    ShotRange r;
    VehicleEngines3D* e = missile(r, {0, 0, 0}, {0, 0, 1});
    e->SetSteeringInputs({3, -2, 0.5f});
    // Steering is limited to the range -1 to 1 on each axis, so 3 becomes 1, -2 becomes -1 and 0.5
    // passes unchanged.
    EXPECT_EQ(e->SteeringInputs(), glm::vec3(1, -1, 0.5f));
    e->SetMovementInputs({0, 0, -1});
    // Backward thrust has a much tighter limit: a request for -1 is held at -0.1.
    EXPECT_EQ(e->MovementInputs(), glm::vec3(0, 0, -0.1f));
    // Disabling refuses new inputs but keeps the old ones, so -0.1 stays until it is cleared, and
    // clearing works even while disabled.
    e->ControlsDisabled(true);
    e->SetMovementInputs({0, 0, 1});
    EXPECT_EQ(e->MovementInputs(), glm::vec3(0, 0, -0.1f));
    e->ClearAllInputs();
    EXPECT_EQ(e->MovementInputs(), glm::vec3(0));
}

TEST(MissileFlight, FullThrustApproachesTheTopSpeedAgainstDrag) {
    ShotRange r;
    VehicleEngines3D* e = missile(r, {0, 50, 0}, {0, 0, 1});
    EXPECT_NEAR(e->GetDefaultMaxSpeedByAxis(false).z, 100.0f, 1e-3f);
    EXPECT_NEAR(e->GetDefaultMaxSpeedByAxis(true).z, 200.0f, 1e-3f);
    r.h.advance(3.0f);
    // The test sets no inputs, so the thrust comes from the state the engines start in. After
    // three seconds the speed must be within 3 of the 100 limit.
    const glm::vec3 v = e->m_rigidbody->velocity();
    EXPECT_NEAR(v.z, 100.0f, 3.0f);
    EXPECT_NEAR(v.y, 0.0f, 1e-3f) << "no gravity on the missile";
}

TEST(MissileFlight, BankWeightGrowsWithTheYawErrorAndTheIntegralStopsFarOffTheNose) {
    engine::Node level("Level");
    const std::pair<float, float> cases[] = {{2.0f, 0.0f},
                                             {50.0f, -90.0f}};  // yaw off the nose -> roll error
    for (const auto& [yaw, rollError] : cases) {
        PIDController3D steering;
        // A coefficient of 1 lets the control value be read directly as the roll error in degrees.
        steering.controllerZAxis.proportionalCoefficient = 1.0f;
        const glm::vec3 target = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 100);
        Maneuvring::TurnToward(level, target, glm::vec3(360.0f), steering);
        EXPECT_NEAR(steering.GetControlValue(Axis::Z), rollError, 1e-3f) << yaw;
        // The X integral is switched off by a yaw error: at 2 degrees it counts fully, at 50 not
        // at all.
        EXPECT_FLOAT_EQ(steering.controllerXAxis.integralInfluence, yaw > 25.0f ? 0.0f : 1.0f) << yaw;
    }
}

TEST(MissileFlight, PIDIntegralGrowsPerCallAndIsHeld) {
    PIDController pid;
    pid.integralCoefficient = 0.3f;
    for (int i = 0; i < 10; ++i)
        pid.SetError(1.0f, 0.0f);
    // Ten calls with an error of 1 would add up to 3 even when scaled by 0.3, so a result of 1
    // shows that the sum is capped.
    EXPECT_FLOAT_EQ(pid.integralValue, 1.0f);
    PIDController proportional;
    proportional.SetError(100.0f, 0.0f);
    EXPECT_FLOAT_EQ(proportional.GetControlValue(), 1.0f);
}

TEST(MissileFlight, GuidedMissileFliesOntoAMovingTarget) {
    for (const glm::vec3 targetVelocity : {glm::vec3(12, 0, 0), glm::vec3(-8, 3, 4)}) {
        ShotRange r;
        VehicleEngines3D* e = missile(r, {0, 20, 0}, {0, 0, 1});
        auto* guidance = e->node()->getComponent<GuidanceController>();
        guidance->steeringPIDController.controllerXAxis.proportionalCoefficient = 0.05f;
        guidance->steeringPIDController.controllerYAxis.proportionalCoefficient = 0.05f;
        guidance->SetGuidanceEnabled(true);
        glm::vec3 target(-30, 20, 90);
        float closest = 1e9f;
        // 240 frames are four seconds. The target starts about 95 m away, so a missile with a top
        // speed of 100 has time to arrive.
        for (int frame = 0; frame < 240; ++frame) {
            target += targetVelocity * r.h.frameTime();
            // Aimed ahead of the target by its travel over the missile's flight time, as a lead calculator
            // does.
            const float flightTime = glm::distance(e->node()->position(), target) / 100.0f;
            // At the start the distance of about 95 gives a flight time near 0.95 s, so a target
            // moving at 12 is led by roughly 11 m. The lead shrinks as the missile closes in.
            guidance->SetTargetPosition(target + targetVelocity * flightTime);
            r.h.step();
            // The missile may fly past, so the smallest distance is kept; the distance at the end
            // would say nothing about a hit.
            closest = std::min(closest, glm::distance(e->node()->position(), target));
        }
        EXPECT_LT(closest, 2.0f) << "target velocity " << targetVelocity.x << "," << targetVelocity.y;
    }
}

}  // namespace
}  // namespace Halden::Skirmish::testing
