/*
 * Drives the character motor through a live physics world and checks the motion that results. A
 * typical test builds a mech, runs a frame or two so the motor finds the ground, sets inputs,
 * steps the world and then reads the body's velocity, the node's position or the recorded events.
 * Inputs stay in force until they are replaced, so one call serves many steps. Tests that loop
 * over a table keep all their mechs in one world and space them along x. Many expected values are
 * worked out from the motor's step rule, so a change to its smoothing, forces or gravity moves
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MechFixture.h"
#include "combat/Damageable.h"
#include "engine/physics/scene/Physics.h"
#include "mechs/RigidbodyCharacterController.h"
#include "mechs/RigidbodyCharacterFallDamage.h"

namespace Halden::Skirmish::testing {
namespace {

using Motor = RigidbodyCharacterController;

// Adds nothing to the fixture, but each test gets a new instance and with it a new runtime and
// ground plane.
class MotorTest : public MechFixture {};

TEST_F(MotorTest, StandsStillOnFlatGroundWithGravityOff) {
    Motor* motor = mech<Motor>({0.0f, 0.0f, 0.0f});
    seconds(1.0f);
    EXPECT_TRUE(motor->Grounded());
    // A grounded motor switches the body's own gravity off, so nothing pulls the mech down or
    // makes it creep while it stands.
    EXPECT_FALSE(motor->Rigidbody()->useGravity());
    EXPECT_NEAR(glm::length(motor->Rigidbody()->velocity()), 0.0f, 1e-4f);
    EXPECT_NEAR(motor->node()->position().y, 0.0f, 1e-3f);
}

TEST_F(MotorTest, GroundWithinReachIsFoundAndTheBodyPulledOntoIt) {
    struct Case {
        float height;
        bool grounded;
    };
    // The two heights sit just inside and just outside the probe's reach of 1.5 m.
    const std::vector<Case> cases{{1.4f, true}, {1.6f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // Heights 1.4 and 1.6 give x = 28 and 32; 4 m apart, the two capsules of radius 1 cannot
        // touch.
        Motor* motor = mech<Motor>({20.0f * c.height, c.height, 0.0f}, "Probe");
        // One step has to both find the ground and close the whole 1.4 m gap.
        frames(1);
        EXPECT_EQ(motor->Grounded(), c.grounded);
        if (c.grounded) {
            EXPECT_NEAR(motor->node()->position().y, 0.0f, 1e-3f);
        }
    }
}

TEST_F(MotorTest, ReachesWalkAndRunSpeedsAndCoversTheDistance) {
    struct Case {
        const char* name;
        bool run;
        float modifier;
        float speed;
    };
    // The modifier scales the walking speed: 20 * 0.5 = 10.
    const std::vector<Case> cases{
        {"walk", false, 1.0f, 20.0f}, {"run", true, 1.0f, 35.0f}, {"damaged legs", false, 0.5f, 10.0f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Motor* motor = mech<Motor>({x, 0.0f, 0.0f}, c.name);
        // Earlier mechs keep their inputs and walk on while later cases run, so each gets a lane
        // of its own, 10 m from the next.
        x += 10.0f;
        // Lets the motor find the ground first, so the next step is its first one with input.
        frames(1);
        motor->SetRunning(c.run);
        motor->SetMovementModifier(c.modifier);
        motor->SetMovementInputs({0.0f, 0.0f, 1.0f});
        frames(1);
        // A third of the gap closes each step: after one step a third of the speed.
        EXPECT_NEAR(horizontalSpeed(*motor), c.speed / 3.0f, 0.05f * c.speed);
        // After 50 more steps the remaining gap is (2/3)^50 of the speed, far below the tolerance.
        seconds(1.0f);
        EXPECT_NEAR(horizontalSpeed(*motor), c.speed, 0.01f * c.speed);
        const float z0 = motor->node()->position().z;
        seconds(2.0f);
        EXPECT_NEAR(motor->node()->position().z - z0, 2.0f * c.speed, 0.03f * c.speed);
        EXPECT_NEAR(motor->node()->position().y, 0.0f, 1e-3f);
    }
}

TEST_F(MotorTest, StopsWithoutSlidingOn) {
    Motor* motor = mech<Motor>({0.0f, 0.0f, 0.0f});
    motor->SetMovementInputs({0.0f, 0.0f, 1.0f});
    seconds(2.0f);
    const float stopAt = motor->node()->position().z;
    motor->SetMovementInputs(glm::vec3(0.0f));
    seconds(1.0f);
    // Two thirds of the speed remain per step: 20 m/s leave 2 * 20 * 0.02 = 0.8 m of travel.
    EXPECT_LT(motor->node()->position().z - stopAt, 0.85f);
    EXPECT_LT(horizontalSpeed(*motor), 1e-3f);
    const float restZ = motor->node()->position().z;
    // A second wait at zero input catches slow creep that the speed check alone could miss.
    seconds(1.0f);
    EXPECT_NEAR(motor->node()->position().z, restZ, 1e-4f);
}

// No frame runs between the calls, so the flags have to take effect at once. The order matters:
// the run request is refused because reversing is already set, and a new request is made once it
// is cleared.
TEST_F(MotorTest, RunningIsRefusedWhileReversing) {
    Motor* motor = mech<Motor>({0.0f, 0.0f, 0.0f});
    motor->SetReversing(true);
    motor->SetRunning(true);
    EXPECT_FALSE(motor->Running());
    motor->SetReversing(false);
    motor->SetRunning(true);
    EXPECT_TRUE(motor->Running());
}

TEST_F(MotorTest, SlopeAlongTheHeadingTiltsTheVelocitySidewaysSlopeDoesNot) {
    struct Case {
        const char* name;
        glm::vec3 euler;  ///< turn of the ground plane
        float climb;      ///< expected vertical share of the speed
    };
    // A plane turned -20 degrees about x rises towards +z.
    const std::vector<Case> cases{{"forward slope", {-20.0f, 0.0f, 0.0f}, std::sin(glm::radians(20.0f))},
                                  {"sideways slope", {0.0f, 0.0f, 20.0f}, 0.0f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ground plane ends 200 m from the origin, so slopes at x = 300 and 600 stand alone
        // and the flat ground cannot hold the mech up.
        x += 300.0f;
        plane(std::string(c.name), {x, 0.0f, 0.0f}, 80.0f, c.euler);
        // Start above the slope's centre line, within reach.
        Motor* motor = mech<Motor>({x, 0.5f, 0.0f}, c.name);
        frames(2);
        ASSERT_TRUE(motor->Grounded());
        motor->SetMovementInputs({0.0f, 0.0f, 1.0f});
        seconds(1.0f);
        // The motor's own velocity: the drive it gives the body each step. Every grounded step
        // drops its vertical part before smoothing, so on a slope of angle a the speed settles
        // where L = (2/3) L cos(a) + 20/3; on the flat that is 20.
        const glm::vec3 v = motor->velocity;
        // The square root is cos(a), since climb is sin(a). For 20 degrees: 6.667 / (1 - 0.667 *
        // 0.940) = about 17.85; for the sideways slope climb is 0 and the result is 20.
        const float settled = (20.0f / 3.0f) / (1.0f - (2.0f / 3.0f) * std::sqrt(1.0f - c.climb * c.climb));
        EXPECT_NEAR(glm::length(v), settled, 0.05f);
        EXPECT_NEAR(v.y / glm::length(v), c.climb, 0.03f);
        EXPECT_TRUE(motor->Grounded());
    }
}

TEST_F(MotorTest, StepsOntoLedgesUpToOneUnitAndIsStoppedByHigherOnes) {
    struct Case {
        float height;
        bool climbs;
    };
    const std::vector<Case> cases{{0.9f, true}, {2.5f, false}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        x += 40.0f;
        // A centre at half the height rests the box on the ground.
        box("Ledge", {x, c.height * 0.5f, 10.0f}, {10.0f, c.height, 8.0f});
        Motor* motor = mech<Motor>({x, 0.0f, 0.0f}, "Climber");
        motor->SetMovementInputs({0.0f, 0.0f, 0.25f});  // 5 m/s towards the ledge at z = 6..14
        // Two seconds at 5 m/s cover just under 10 m, which leaves a climbing mech on top of the
        // ledge, short of its far edge.
        seconds(2.0f);
        const glm::vec3 p = motor->node()->position();
        if (c.climbs) {
            EXPECT_NEAR(p.y, c.height, 0.05f);
            EXPECT_GT(p.z, 6.0f);
        } else {
            EXPECT_LT(p.y, 0.5f);
            EXPECT_LT(p.z, 6.0f);
        }
    }
}

TEST_F(MotorTest, ClimbsModerateSlopesButNotSteepOnes) {
    struct Case {
        float angle;
        bool climbs;
    };
    const std::vector<Case> cases{{30.0f, true}, {75.0f, false}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        x += 100.0f;
        // The tilted plane passes through y = 0 at z = 20, so the mech starts on flat ground at z
        // = 10 and meets the slope after about 10 m.
        plane("Slope", {x, 0.0f, 20.0f}, 60.0f, {-c.angle, 0.0f, 0.0f});
        Motor* motor = mech<Motor>({x, 0.0f, 10.0f}, "Climber");
        motor->SetMovementInputs({0.0f, 0.0f, 0.5f});
        // At 10 m/s the foot of the slope is reached in about a second. On 30 degrees the speed
        // settles near 7.9 m/s, so the other two seconds gain roughly 7.9 m of height, clear of
        // the 5 m limit.
        seconds(3.0f);
        if (c.climbs) {
            EXPECT_GT(motor->node()->position().y, 5.0f);
        } else {
            EXPECT_LT(motor->node()->position().y, 2.0f);
        }
    }
}

TEST_F(MotorTest, JumpRisesToTheHeightItsForceGivesThenLandsAgain) {
    Motor* motor = mech<Motor>({0.0f, 0.0f, 0.0f});
    std::vector<std::string> events;
    motor->onAirborne.connect([&] { events.push_back("airborne"); });
    motor->onJump.connect([&] { events.push_back("jump"); });
    motor->onGrounded.connect([&](glm::vec3) { events.push_back("grounded"); });
    frames(2);
    // Drops what was recorded while the mech first settled, so only the jump's own events are
    // compared.
    events.clear();
    motor->Jump();
    // Both events fire inside Jump() itself, before any step runs, and airborne comes first.
    EXPECT_EQ(events, (std::vector<std::string>{"airborne", "jump"}));
    motor->Jump();  // already jumping and airborne: nothing
    EXPECT_EQ(events.size(), 2u);

    // One step of the jump force (1500 N on 1 kg for 0.02 s) gives v0 = 30 m/s up; airborne gravity
    // is six times the world's (the body's own plus five extra) and drag is 1, so the apex is
    // v0 / k - G / k^2 * ln(1 + k * v0 / G) with k = 1.
    const float G = -6.0f * engine::Physics::gravity().y;
    const float v0 = 30.0f;
    // With a world gravity of 9.81, G is 58.86 and the apex about 5.8 m.
    const float expectedApex = v0 - G * std::log(1.0f + v0 / G);
    float apex = 0.0f;
    // The apex condition keeps the loop from ending on ground contact before the mech has really
    // left; 200 steps, or 4 s, bound it if it never lands.
    for (int i = 0; i < 200 && !(motor->Grounded() && apex > 1.0f); ++i) {
        frames(1);
        apex = std::max(apex, motor->node()->position().y);
        // Early in the rise the ground is still within the probe's reach; grounding there would
        // pull the mech back down and cancel the jump.
        if (motor->Rigidbody()->velocity().y > 0.0f) {
            EXPECT_FALSE(motor->Grounded());
        }
    }
    EXPECT_NEAR(apex, expectedApex, 0.06f * expectedApex);
    EXPECT_TRUE(motor->Grounded());
    // The jumping flag is read one step after the landing step that ended the loop.
    frames(1);
    EXPECT_FALSE(motor->Jumping());
    EXPECT_EQ(events.back(), "grounded");
}

TEST_F(MotorTest, JumpIsRefusedWithInputDisabled) {
    Motor* motor = mech<Motor>({0.0f, 0.0f, 0.0f});
    frames(2);
    motor->SetInputEnabled(false);
    motor->Jump();
    EXPECT_FALSE(motor->Jumping());
    EXPECT_TRUE(motor->Grounded());
}

TEST_F(MotorTest, JetpackThrustsInTheAirStopsWhenDisabledAndIsClearedOnTheGround) {
    Motor* motor = mech<Motor>({0.0f, 0.0f, 0.0f});
    frames(2);
    motor->ActivateJetpack();
    frames(1);
    EXPECT_FALSE(motor->Jetpacking());  // grounded steps clear it

    // The jetpack flag survives only in the air, so the mech leaves the ground before activating
    // it again.
    motor->Jump();
    frames(1);
    motor->ActivateJetpack();
    seconds(1.5f);
    // 75 N up against six times gravity on 1 kg: it keeps climbing.
    EXPECT_GT(motor->Rigidbody()->velocity().y, 0.0f);
    const float high = motor->node()->position().y;
    // A plain jump peaks near 5.8 m, so 8 m can only come from thrust.
    EXPECT_GT(high, 8.0f);

    motor->SetJetpackingEnabled(false);  // fuel gone
    frames(1);
    EXPECT_FALSE(motor->Jetpacking());
    motor->SetJetpackingEnabled(true);  // refilled: stays off until activated again
    seconds(0.5f);
    EXPECT_LT(motor->Rigidbody()->velocity().y, 0.0f);
    EXPECT_FALSE(motor->Jetpacking());
}

TEST_F(MotorTest, TurnsByTheRotationInputEachStep) {
    Motor* motor = mech<Motor>({0.0f, 0.0f, 0.0f});
    frames(2);
    motor->SetRotationInputs({0.0f, 2.0f, 0.0f});
    frames(10);
    const glm::vec3 f = motor->node()->forward();
    // atan2(x, z) measures the heading from +z towards +x. The input is degrees per step, not per
    // second: 10 steps of 2 make 20.
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 20.0f, 0.01f);
}

TEST_F(MotorTest, DisablingInputStopsAGroundedMech) {
    Motor* motor = mech<Motor>({0.0f, 0.0f, 0.0f});
    motor->SetMovementInputs({0.0f, 0.0f, 1.0f});
    seconds(1.0f);
    motor->SetInputEnabled(false);
    frames(1);
    // One step is enough here, whereas merely zeroing the movement input would leave two thirds of
    // the speed, about 13.3 m/s.
    EXPECT_LT(horizontalSpeed(*motor), 1e-3f);
    motor->SetMovementInputs({0.0f, 0.0f, 1.0f});  // ignored
    seconds(0.5f);
    EXPECT_LT(horizontalSpeed(*motor), 1e-3f);
}

TEST_F(MotorTest, FallDamageFollowsTheCurveBetweenItsTwoSpeeds) {
    Motor* motor = mech<Motor>({0.0f, 0.0f, 0.0f});
    auto* legs = node("Legs", glm::vec3(0.0f), motor->node())->addComponent<Damageable>();
    auto* fall = motor->node()->addComponent<RigidbodyCharacterFallDamage>();
    FallAffectedDamageable entry;
    entry.damageable = legs;
    entry.maxFallDamage = 40.0f;
    fall->fallAffectedDamageables.push_back(entry);
    frames(2);
    struct Case {
        float downward;
        float damage;
    };
    // Damage is (speed - 5) / 15, held between 0 and 1, times maxFallDamage: 12.5 gives 0.5 * 40 =
    // 20, and 60 gives no more than 20 does.
    const std::vector<Case> cases{{4.0f, 0.0f}, {5.0f, 0.0f}, {12.5f, 20.0f}, {20.0f, 40.0f}, {60.0f, 40.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downward);
        // Read again for each case because damage adds up on the same legs; the five cases take
        // 100 in all.
        const float before = legs->CurrentHealth();
        // Called directly, without a fall. Only the downward part may count: the full length of
        // (3, -12.5, 0) is about 12.85 and would give 20.9 instead of 20.
        fall->OnGrounded({3.0f, -c.downward, 0.0f});
        EXPECT_NEAR(before - legs->CurrentHealth(), c.damage, 1e-3f);
    }
}

TEST_F(MotorTest, AHardLandingDamagesTheLegsASoftOneDoesNot) {
    struct Case {
        float dropHeight;
        bool damaged;
    };
    // Dropped from 1.6 m plus dropHeight; the probe finds the ground 1.5 m down. Under six times
    // gravity the 0.1 m fall gives about 3.4 m/s at touch-down, 3.1 m about 19 m/s.
    const std::vector<Case> cases{{0.0f, false}, {3.0f, true}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropHeight);
        Motor* motor = mech<Motor>({x, 0.0f, 0.0f}, "Dropped");
        x += 20.0f;
        auto* legs = node("Legs", glm::vec3(0.0f), motor->node())->addComponent<Damageable>();
        auto* fall = motor->node()->addComponent<RigidbodyCharacterFallDamage>();
        FallAffectedDamageable entry;
        entry.damageable = legs;
        entry.maxFallDamage = 50.0f;
        fall->fallAffectedDamageables.push_back(entry);
        frames(2);
        float landing = 0.0f;
        // Connected after the mech has settled, so it records the drop and not the first contact
        // with the ground.
        motor->onGrounded.connect([&](glm::vec3 v) { landing = -v.y; });
        // x has already moved on to the next lane, so x - 20 is this mech's own.
        motor->node()->setPosition({x - 20.0f, c.dropHeight + 1.6f, 0.0f});  // out of the probe's reach
        // The body is moved along with the node so that the two agree on the position when the
        // next step runs.
        motor->Rigidbody()->setPosition(motor->node()->position());
        seconds(2.0f);
        ASSERT_TRUE(motor->Grounded());
        // Worked out from the measured landing speed, so the check holds whatever the exact fall
        // gives: 19 m/s would cost 14 / 15 * 50 = about 46.7.
        const float expected = std::clamp((landing - 5.0f) / 15.0f, 0.0f, 1.0f) * 50.0f;
        EXPECT_NEAR(100.0f - legs->CurrentHealth(), expected, 1e-3f);
        EXPECT_EQ(legs->CurrentHealth() < 100.0f, c.damaged) << "landing at " << landing;
    }
}

}  // namespace
}  // namespace Halden::Skirmish::testing
