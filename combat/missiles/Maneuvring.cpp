/*
 * Works out how far a node must yaw, pitch and roll to face a target, and hands the errors to a
 * PID controller. The target is first expressed in a level frame that ignores the node's own pitch
 * and bank. Yaw and pitch errors are measured there, then rotated by the current roll to suit the
 * tilted body axes. Roll gets its own error, which leans the node into a turn.
 */
#include "combat/missiles/Maneuvring.h"

#include <algorithm>
#include <cmath>

#include "combat/missiles/PIDController.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish::Maneuvring {

namespace {
constexpr glm::vec3 kForward(0.0f, 0.0f, 1.0f);
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

/// The forward with its vertical part dropped, normalised (world forward when it points straight up or down).
glm::vec3 flatHeading(const glm::vec3& forward) {
    const glm::vec3 flat(forward.x, 0.0f, forward.z);
    const float len = glm::length(flat);
    return len > 1e-6f ? flat / len : kForward;
}
}  // namespace

float Angle(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

glm::vec3 GetRollAndPitchUnaffectedRelPos(const engine::Node& node, const glm::vec3& point) {
    const glm::quat frame = engine::lookRotation(flatHeading(node.forward()), kUp);
    const glm::vec3 r = glm::inverse(frame) * (point - node.position());
    // Needs a non-zero scale on each axis. At unit scale, a node at the origin heading along +x
    // sees the point (10, 5, 0) as (0, 5, 10): 5 up and 10 ahead.
    return r / node.lossyScale();
}

float GetRollAngleFromHorizon(const engine::Node& node) {
    const glm::vec3 heading = flatHeading(node.forward());
    const glm::vec3 horizontalRight = glm::angleAxis(glm::radians(90.0f), kUp) * heading;
    const glm::vec3 right = node.right();
    const float angle = Angle(right, horizontalRight);
    // The horizontal right has no y part, so the sign is that of the node's own right vector:
    // right side down is negative.
    return (right - horizontalRight).y < 0.0f ? -angle : angle;
}

void TurnToward(const engine::Node& node, const glm::vec3& target, const glm::vec3& maxRotationAngles,
                PIDController3D& steering) {
    const glm::vec3 r = GetRollAndPitchUnaffectedRelPos(node, target);
    const float yawAngle = Angle(kForward, glm::vec3(r.x, 0.0f, r.z));

    // Seen from behind, 0 means the target is straight above and 90 level to one side. A target on
    // the right makes it negative, matching the roll sign for right side down.
    float bank = Angle(kUp, glm::vec3(r.x, r.y, 0.0f));
    if (r.x > 0.0f) bank = -bank;
    if (std::abs(bank) > maxRotationAngles.z) bank = std::copysign(maxRotationAngles.z, bank);

    const float roll = GetRollAngleFromHorizon(node);
    // Fades banking in with the size of the turn: none up to 2.25 degrees of yaw, 0.45 at 22.5,
    // full from 47.25. Small corrections therefore don't roll the node.
    const float bankWeight = std::clamp(yawAngle / 45.0f - 0.05f, 0.0f, 1.0f);

    const glm::vec3 forward = node.forward();
    const glm::vec3 toTarget = target - node.position();
    // The fallback avoids normalising a zero vector when the node sits on the target.
    const glm::vec3 d = glm::length(toTarget) > 1e-9f ? glm::normalize(toTarget) : kForward;
    float elevation = Angle(d, glm::vec3(d.x, 0.0f, d.z));
    // Nose-up is negative here. A target 30 degrees above and a nose 10 degrees above give -30 and
    // -10, so the pitch error is -20.
    if (r.y > 0.0f) elevation = -elevation;
    float current = Angle(forward, glm::vec3(forward.x, 0.0f, forward.z));
    if (forward.y > 0.0f) current = -current;
    const float pitchError = std::clamp(elevation, -maxRotationAngles.x, maxRotationAngles.x) - current;

    float yawError = Angle(kForward, glm::vec3(r.x, 0.0f, r.z));
    if (r.x < 0.0f) yawError = -yawError;

    const float rho = glm::radians(roll);
    // Turns the level-frame errors into body axes. At zero roll they pass straight through; at 90
    // degrees the yaw error moves entirely to the X axis and the negated pitch error to Y.
    const float e0 = yawError * std::cos(rho) - pitchError * std::sin(rho);
    const float e1 = yawError * std::sin(rho) + pitchError * std::cos(rho);

    steering.SetError(Axis::X, e1, -e1);
    steering.SetError(Axis::Y, e0, -e0);
    const float rollError = bank * bankWeight - roll;
    steering.SetError(Axis::Z, rollError, -rollError);
    // Beyond 25 degrees off target the integral is ignored, so a large turn doesn't build it up.
    // Coming after SetError, this affects the current output but only the next call's
    // accumulation.
    steering.SetIntegralInfluence(Angle(forward, toTarget) > 25.0f ? 0.0f : 1.0f);
}

}  // namespace Halden::Skirmish::Maneuvring
