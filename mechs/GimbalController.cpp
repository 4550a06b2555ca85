#include "mechs/GimbalController.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Schema.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

glm::quat yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), kUp);
}
glm::quat pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), kRight);
}
/// Angle between two vectors in degrees; 0 when either is zero.
float angleOf(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    // Also guards the division below against vectors of almost no length.
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos gives NaN, hence the clamp.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}
}  // namespace

// Removes as many whole turns as needed in one go: 270 loses one turn and gives -90, while 540
// loses two and gives -180.
float GimbalController::WrapTo180Split(float a) {
    if (a < -180.0f) {
        a += (std::floor((std::abs(a) - 180.0f) / 360.0f) + 1.0f) * 360.0f;
    } else if (a > 180.0f) {
        a -= (std::floor((std::abs(a) - 180.0f) / 360.0f) + 1.0f) * 360.0f;
    }
    return a;
}

float GimbalController::HorizontalAngle() const {
    // The limits and goals are signed around straight ahead, so a yaw read as 350 must count as
    // -10 before it is compared with them.
    return horizontalPivot ? WrapTo180Split(horizontalPivot->localEulerAngles().y) : 0.0f;
}

float GimbalController::VerticalAngle() const {
    return verticalPivot ? WrapTo180Split(verticalPivot->localEulerAngles().x) : 0.0f;
}

// Writes the rotations as given: neither the angle limits nor the disabled flag apply here, and a
// missing pivot is skipped on its own.
void GimbalController::SetGimbalRotation(glm::quat horizontalPivotLocalRotation,
                                         glm::quat verticalPivotLocalRotation) {
    if (horizontalPivot) horizontalPivot->setLocalRotation(horizontalPivotLocalRotation);
    if (verticalPivot) verticalPivot->setLocalRotation(verticalPivotLocalRotation);
}

void GimbalController::Rotate(float horizontalRotation, float verticalRotation) {
    if (disabled || !hasPivots()) return;
    float h = HorizontalAngle() + horizontalRotation;
    // The arc is centred on straight ahead, so an arc of 120 allows -60 to 60.
    if (!noConstraintsHorizontal) h = std::clamp(h, -horizontalArc * 0.5f, horizontalArc * 0.5f);
    horizontalPivot->setLocalRotation(yaw(h));
    float v = VerticalAngle() + verticalRotation;
    if (!noConstraintsVertical) v = std::clamp(v, minVerticalPivotAngle, maxVerticalPivotAngle);
    verticalPivot->setLocalRotation(pitch(v));
}

// The three terms come from the current error, and p, i and d are stored through the references;
// only i builds on its earlier value. With the default coefficients an error of 10 degrees gives 5
// + 0 - 1 = 4, which a maxStep of 3 cuts to 3. The limit is in degrees per call, not per second,
// so the turning speed depends on how often tracking runs.
float GimbalController::pidStep(float error, float& p, float& i, float& d, float maxStep) const {
    p = error * proportionalCoefficient;
    i += error * integralCoefficient;
    d = -(error * derivativeCoefficient);
    return std::clamp(p + i + d, -maxStep, maxStep);
}

glm::vec3 GimbalController::verticalPivotOffset() const {
    const engine::Node& self = *node();
    // The direction transform takes out the gimbal's rotation, and the division below takes out
    // its own scale, to match the scaled local space of inverseTransformPoint.
    const glm::vec3 offset = self.inverseTransformDirection(verticalPivot->position() - self.position());
    return offset / self.localScale();
}

void GimbalController::TrackPosition(glm::vec3 target, float& angleToTarget, bool snapToTarget) {
    // Set before the early return, so a caller testing for a small angle never takes a disabled or
    // incomplete gimbal as being on target.
    angleToTarget = 180.0f;
    if (disabled || !hasPivots()) return;
    const engine::Node& self = *node();
    const glm::vec3 local = self.inverseTransformPoint(target);

    // Yaw ignores height: the target is flattened onto the gimbal's horizontal plane. angleOf has
    // no sign, so the side is taken from local.x, negative being left.
    float hGoal = angleOf(glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(local.x, 0.0f, local.z));
    if (local.x < 0.0f) hGoal = -hGoal;
    if (!noConstraintsHorizontal) hGoal = std::clamp(hGoal, -horizontalArc * 0.5f, horizontalArc * 0.5f);
    if (snapToTarget) {
        horizontalPivot->setLocalRotation(yaw(hGoal));
    } else {
        float error = hGoal - HorizontalAngle();
        // Takes the short way across the rear: from -170 to a goal of 170 the error is 340, which
        // becomes -20. With an arc below 360 the error is left alone, so the turn goes through the
        // front.
        if (std::abs(error) > 180.0f && horizontalArc >= 360.0f) {
            error = -std::copysign(360.0f - std::abs(error), error);
        }
        const float step = pidStep(error, proportionalValue_HorizontalPivot, integralValue_HorizontalPivot,
                                   derivativeValue_HorizontalPivot, maxHorizontalAngularVelocity);
        horizontalPivot->setLocalRotation(horizontalPivot->localRotation() * yaw(step));
    }

    // Pitch is measured from the vertical pivot's own position, not from the gimbal origin, so a
    // raised pivot still aims at the target.
    const glm::vec3 rel = local - verticalPivotOffset();
    // Measured after the yaw change but before the pitch change of this call, so it does not yet
    // include the pitch step below.
    angleToTarget = angleOf(verticalPivot->forward(), target - self.position());

    float vGoal = angleOf(rel, glm::vec3(rel.x, 0.0f, rel.z));
    // Positive pitch looks down, so a target above the pivot needs a negative angle.
    if (rel.y > 0.0f) vGoal = -vGoal;
    if (!noConstraintsVertical) vGoal = std::clamp(vGoal, minVerticalPivotAngle, maxVerticalPivotAngle);
    if (snapToTarget) {
        verticalPivot->setLocalRotation(pitch(vGoal));
        return;
    }
    const float error = vGoal - VerticalAngle();
    const float step = pidStep(error, proportionalValue_VerticalPivot, integralValue_VerticalPivot,
                               derivativeValue_VerticalPivot, maxVerticalAngularVelocity);
    verticalPivot->setLocalRotation(verticalPivot->localRotation() * pitch(step));
}

// Snapping centres both pivots at once, even while disabled. Otherwise one tracking step is made
// towards the front, which does nothing while disabled and must be repeated until the pivots are
// centred.
void GimbalController::ResetGimbal(bool snapToCenter) {
    if (!hasPivots()) return;
    if (snapToCenter) {
        horizontalPivot->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        verticalPivot->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    const engine::Node& self = *node();
    // Lifts the aim point by the pivot's own offset, so that the line from the pivot to it runs
    // level with the gimbal rather than sloping.
    const glm::vec3 raise = verticalPivot->position() - self.position();
    float ignored = 0.0f;
    TrackPosition(self.position() + self.forward() * 10.0f + raise, ignored, false);
}

void GimbalController::SetGimbalChildLocalPosition(glm::vec3 localPosition) {
    if (gimbalChild) gimbalChild->setLocalPosition(localPosition);
}

void GimbalController::describe(engine::Schema<GimbalController>& s) {
    using C = GimbalController;
    s.field("disabled", &C::disabled)
        .field("horizontalPivot", &C::horizontalPivot)
        .field("verticalPivot", &C::verticalPivot)
        .field("gimbalChild", &C::gimbalChild)
        .field("noConstraintsHorizontal", &C::noConstraintsHorizontal)
        .field("noConstraintsVertical", &C::noConstraintsVertical)
        .field("horizontalArc", &C::horizontalArc)
        .field("minVerticalPivotAngle", &C::minVerticalPivotAngle)
        .field("maxVerticalPivotAngle", &C::maxVerticalPivotAngle)
        .field("proportionalCoefficient", &C::proportionalCoefficient)
        .field("integralCoefficient", &C::integralCoefficient)
        .field("derivativeCoefficient", &C::derivativeCoefficient)
        .field("maxHorizontalAngularVelocity", &C::maxHorizontalAngularVelocity)
        .field("maxVerticalAngularVelocity", &C::maxVerticalAngularVelocity)
        .field("proportionalValue_HorizontalPivot", &C::proportionalValue_HorizontalPivot)
        .field("integralValue_HorizontalPivot", &C::integralValue_HorizontalPivot)
        .field("derivativeValue_HorizontalPivot", &C::derivativeValue_HorizontalPivot)
        .field("proportionalValue_VerticalPivot", &C::proportionalValue_VerticalPivot)
        .field("integralValue_VerticalPivot", &C::integralValue_VerticalPivot)
        .field("derivativeValue_VerticalPivot", &C::derivativeValue_VerticalPivot)
        .operation("ResetGimbal", &C::ResetGimbal)
        .operation("SetDisabled", &C::SetDisabled);
}

}  // namespace Halden::Skirmish
