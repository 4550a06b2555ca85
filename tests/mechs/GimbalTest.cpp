/*
 * Checks how a two-pivot gimbal aims and how a walking machine uses one to look around. The first
 * half drives GimbalController directly, by relative turns and by tracking a point, and reads back
 * its two angles. The second half goes through MechController, whose inputs stay in force from
 * frame to frame until replaced, and reads world headings of the pivots and of parts that follow
 * them. Yaw grows clockwise seen from above, and negative pitch looks up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MechFixture.h"
#include "engine/core/MathUtil.h"
#include "mechs/GimbalController.h"
#include "mechs/GimballedVehicleController.h"
#include "mechs/MechController.h"

namespace Halden::Skirmish::testing {
namespace {

/// World heading of a node's forward axis, degrees clockwise from +z.
float heading(const engine::Node& n) {
    // x comes first in atan2, so a node facing +z reads 0 and one facing +x reads 90. Height is
    // ignored, so a pitched node still gives its yaw unless it points straight up or down.
    const glm::vec3 f = n.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// The vertical pivot is a child of the horizontal one, so it carries both turns, and it sits 1
// unit higher. Targets at height 1 therefore need no pitch.
class GimbalTest : public MechFixture {
protected:
    GimbalTest() {
        root_ = node("Turret", glm::vec3(0.0f));
        horizontal_ = node("Horizontal", glm::vec3(0.0f), root_);
        vertical_ = node("Vertical", glm::vec3(0.0f, 1.0f, 0.0f), horizontal_);
        gimbal_ = root_->addComponent<GimbalController>();
        gimbal_->horizontalPivot = horizontal_;
        gimbal_->verticalPivot = vertical_;
    }

    engine::Node* root_;
    engine::Node* horizontal_;
    engine::Node* vertical_;
    GimbalController* gimbal_;
};

// Both 180 and -180 come back as they are, while -540 ends at 180. Inputs more than one turn out
// must work too: 725 - 720 = 5.
TEST(WrapTo180Split, NormalisesIntoTheHalfOpenRange) {
    const std::vector<std::pair<float, float>> cases{{190.0f, -170.0f},  {-540.0f, 180.0f}, {180.0f, 180.0f},
                                                     {-180.0f, -180.0f}, {725.0f, 5.0f},    {-190.0f, 170.0f},
                                                     {45.0f, 45.0f}};
    for (const auto& [in, out] : cases)
        EXPECT_FLOAT_EQ(GimbalController::WrapTo180Split(in), out) << in;
}

TEST_F(GimbalTest, RotateStaysWithinTheArcAndTheVerticalLimits) {
    gimbal_->noConstraintsHorizontal = false;
    // The arc is the full width, so 120 allows 60 degrees to either side.
    gimbal_->horizontalArc = 120.0f;
    for (int i = 0; i < 20; ++i)
        gimbal_->Rotate(10.0f, -10.0f);
    EXPECT_NEAR(gimbal_->HorizontalAngle(), 60.0f, 1e-3f);
    EXPECT_NEAR(gimbal_->VerticalAngle(), -90.0f, 1e-2f);
    // 400 degrees of turning back are far more than the 120 between the limits. Turns asked for
    // beyond a limit are dropped, not saved up, so the way back starts at once.
    for (int i = 0; i < 40; ++i)
        gimbal_->Rotate(-10.0f, 10.0f);
    EXPECT_NEAR(gimbal_->HorizontalAngle(), -60.0f, 1e-3f);
    EXPECT_NEAR(gimbal_->VerticalAngle(), 90.0f, 1e-2f);
}

// From -170 to 170 the short way is 20 degrees across the seam at 180, not 340 through zero. One
// call therefore moves to -173; turning the wrong way would give -167.
TEST_F(GimbalTest, TrackingTurnsTheShorterWayAtMostThreeDegreesPerCall) {
    horizontal_->setLocalRotation(engine::quatFromEuler({0.0f, -170.0f, 0.0f}));
    const glm::vec3 target =
        glm::vec3(std::sin(glm::radians(170.0f)), 1.0f, std::cos(glm::radians(170.0f))) * 50.0f;
    float angle = 0.0f;
    // The target is brought to the pivot's height, 1, so that only yaw is involved.
    gimbal_->TrackPosition(glm::vec3(target.x, 1.0f, target.z), angle, false);
    EXPECT_NEAR(gimbal_->HorizontalAngle(), -173.0f, 1e-2f);
}

TEST_F(GimbalTest, TrackingSettlesOnATargetWithinLimitsAndStopsAtTheLimits) {
    struct Case {
        const char* name;
        glm::vec3 target;
        float yaw;
        float pitch;
    };
    gimbal_->noConstraintsHorizontal = false;
    gimbal_->horizontalArc = 90.0f;
    gimbal_->minVerticalPivotAngle = -30.0f;
    // Targets seen from the vertical pivot, 1 unit above the gimbal.
    const std::vector<Case> cases{
        {"ahead and right, a little up",
         {10.0f, 1.0f + std::sqrt(200.0f) * std::tan(glm::radians(10.0f)), 10.0f},
         45.0f,
         -10.0f},
        {"behind, far up: both limits", {-5.0f, 100.0f, -10.0f}, -45.0f, -30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Recentres the gimbal, so a case doesn't start from where the one before it ended.
        gimbal_->ResetGimbal(true);
        float angle = 0.0f;
        for (int i = 0; i < 300; ++i)
            gimbal_->TrackPosition(c.target, angle, false);
        EXPECT_NEAR(gimbal_->HorizontalAngle(), c.yaw, 0.05f);
        EXPECT_NEAR(gimbal_->VerticalAngle(), c.pitch, 0.05f);
    }
    // Within the limits the vertical pivot ends up pointing at the target.
    gimbal_->ResetGimbal(true);
    // Seen from the pivot the target is at (3, 3, 20), which asks for about 8.5 degrees of yaw and
    // as much upward pitch, well inside both limits.
    const glm::vec3 target{3.0f, 4.0f, 20.0f};
    float angle = 180.0f;
    for (int i = 0; i < 300; ++i)
        gimbal_->TrackPosition(target, angle, false);
    EXPECT_NEAR(engine::angleBetween(vertical_->forward(), target - vertical_->position()), 0.0f, 0.1f);
}

// One call reaches the full 45 degrees, where a call without snapping moves at most 3.
TEST_F(GimbalTest, SnapGoesStraightToTheGoal) {
    float angle = 0.0f;
    gimbal_->TrackPosition({10.0f, 1.0f, 10.0f}, angle, true);
    EXPECT_NEAR(gimbal_->HorizontalAngle(), 45.0f, 1e-3f);
    EXPECT_NEAR(gimbal_->VerticalAngle(), 0.0f, 1e-3f);
}

// The angle starts at 0 and must be overwritten with 180, so that a caller waiting for a small
// angle never takes a disabled gimbal for one that is on target.
TEST_F(GimbalTest, ADisabledGimbalDoesNotMoveAndReports180) {
    gimbal_->disabled = true;
    float angle = 0.0f;
    gimbal_->TrackPosition({10.0f, 5.0f, 0.0f}, angle, false);
    gimbal_->Rotate(30.0f, 30.0f);
    EXPECT_FLOAT_EQ(angle, 180.0f);
    EXPECT_FLOAT_EQ(gimbal_->HorizontalAngle(), 0.0f);
    EXPECT_FLOAT_EQ(gimbal_->VerticalAngle(), 0.0f);
}

class MechLookTest : public MechFixture {};

TEST_F(MechLookTest, PreservedLookDirectionKeepsTheTorsoHeadingWhileTheBodyTurns) {
    for (bool preserve : {true, false}) {
        SCOPED_TRACE(preserve);
        // The two machines stand 20 units apart because the first one is still in the scene when
        // the second is made.
        auto* mechController = mech<MechController>({preserve ? 0.0f : 20.0f, 0.0f, 0.0f});
        mechController->preserveLookDirection = preserve;
        frames(2);
        // The input turns the body by 3 degrees a frame, so 30 frames make 90. To hold its
        // heading, the torso has to turn back by the same amount relative to the body.
        mechController->SetRotationInputs({0.0f, 3.0f, 0.0f});
        frames(30);  // 90 degrees
        mechController->SetRotationInputs(glm::vec3(0.0f));
        frames(1);
        EXPECT_NEAR(heading(*mechController->node()), 90.0f, 0.01f);
        EXPECT_NEAR(heading(*mechController->lookController->HorizontalPivot()), preserve ? 0.0f : 90.0f,
                    0.01f);
    }
}

// The rotation is set after the machine is built but before its first frame, as when something is
// placed on spawning. The look direction must start from that heading instead of being pulled back
// to zero.
TEST_F(MechLookTest, APlacedMechOrTurretFacesItsSpawnHeadingWhole) {
    const glm::quat sixty = engine::quatFromEuler(glm::vec3(0.0f, 60.0f, 0.0f));
    auto* mechController = mech<MechController>({0.0f, 0.0f, 0.0f});
    mechController->node()->setRotation(sixty);

    engine::Node* turret = node("Turret", glm::vec3(20.0f, 0.0f, 0.0f));
    turret->setRotation(sixty);
    engine::Node* yaw = node("Yaw", glm::vec3(0.0f), turret);
    auto* gimbal = turret->addComponent<GimbalController>();
    gimbal->horizontalPivot = yaw;
    gimbal->verticalPivot = node("Pitch", glm::vec3(0.0f, 1.0f, 0.0f), yaw);
    auto* driver = turret->addComponent<GimballedVehicleController>();
    driver->gimbalController = gimbal;

    // Half a second without input, in which a pivot drifting back to world zero would show.
    seconds(0.5f);
    EXPECT_NEAR(heading(*mechController->node()), 60.0f, 0.01f);
    EXPECT_NEAR(heading(*mechController->lookController->HorizontalPivot()), 60.0f, 0.01f);
    EXPECT_NEAR(heading(*yaw), 60.0f, 0.01f);
    // Aiming turns on from there.
    mechController->LookRotationAmounts({0.5f, 0.0f, 0.0f});
    seconds(1.0f);
    EXPECT_NEAR(heading(*mechController->lookController->HorizontalPivot()), 90.0f, 0.05f);
}

TEST_F(MechLookTest, LookInputTurnsSixtyDegreesPerSecondAndStopsAtTheLimit) {
    auto* mechController = mech<MechController>({0.0f, 0.0f, 0.0f});
    frames(1);
    mechController->LookRotationAmounts({1.0f, 0.0f, 0.0f});
    seconds(1.0f);
    EXPECT_NEAR(heading(*mechController->lookController->HorizontalPivot()), 60.0f, 0.05f);
    // Replaces the sideways input, so the yaw stops. Positive input looks up, which is a negative
    // angle: -60 after one second, and -90 instead of -120 after two.
    mechController->LookRotationAmounts({0.0f, 1.0f, 0.0f});
    seconds(1.0f);
    EXPECT_NEAR(mechController->lookController->VerticalAngle(), -60.0f, 0.05f);
    seconds(1.0f);
    EXPECT_NEAR(mechController->lookController->VerticalAngle(), -90.0f, 0.05f);
}

TEST_F(MechLookTest, FollowersCopyTheGimbalExceptVerticalOnly) {
    auto* mechController = mech<MechController>({0.0f, 0.0f, 0.0f});
    engine::Node* root = mechController->node();
    struct Case {
        TransformRotationFollowType type;
        float heading;
        float pitch;
    };
    // The source is the vertical pivot, which carries yaw and pitch. Horizontal-only drops the
    // pitch, and vertical-only is expected to leave the part as it was, with no turn at all.
    const std::vector<Case> cases{{TransformRotationFollowType::FullRotation, 40.0f, -20.0f},
                                  {TransformRotationFollowType::HorizontalOnly, 40.0f, 0.0f},
                                  {TransformRotationFollowType::LookDirectionOnly, 40.0f, -20.0f},
                                  {TransformRotationFollowType::VerticalOnly, 0.0f, 0.0f}};
    std::vector<engine::Node*> parts;
    for (const Case& c : cases) {
        engine::Node* part = node("Part", glm::vec3(0.0f), root);
        parts.push_back(part);
        mechController->followers.push_back(
            {part, mechController->lookController->VerticalPivot(), c.type, {}});
    }
    frames(1);
    // At 60 degrees per second, two thirds and one third of full input give 40 degrees of yaw and
    // 20 degrees upwards, a pitch of -20.
    mechController->LookRotationAmounts({2.0f / 3.0f, 1.0f / 3.0f, 0.0f});
    seconds(1.0f);
    // Input stops first and one more frame runs, so the parts are compared after they have had a
    // frame to copy the final angles.
    mechController->LookRotationAmounts(glm::vec3(0.0f));
    frames(1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].type));
        const glm::vec3 f = parts[i]->forward();
        EXPECT_NEAR(heading(*parts[i]), cases[i].heading, 0.1f);
        // Negative pitch looks up.
        EXPECT_NEAR(glm::degrees(std::asin(f.y)), -cases[i].pitch, 0.1f);
    }
}

}  // namespace
}  // namespace Halden::Skirmish::testing
