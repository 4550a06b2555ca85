#pragma once

#include <glm/glm.hpp>

namespace engine {
class Node;
}

namespace Halden::Skirmish {

struct PIDController3D;

/// The steering calculation of guided flight: turns the heading error to a target into PID
/// errors for pitch, yaw and roll (angles in degrees).
namespace Maneuvring {

/// Writes the steering controller's errors for turning `node` towards `target`.
void TurnToward(const engine::Node& node, const glm::vec3& target, const glm::vec3& maxRotationAngles,
                PIDController3D& steering);
/// `point` relative to the node, in the frame of its flat heading and world up, divided by its scale.
glm::vec3 GetRollAndPitchUnaffectedRelPos(const engine::Node& node, const glm::vec3& point);
/// The node's bank against the horizon, degrees.
float GetRollAngleFromHorizon(const engine::Node& node);
/// Unsigned angle between two vectors, 0 to 180 degrees (0 when either is zero).
float Angle(const glm::vec3& a, const glm::vec3& b);

}  // namespace Maneuvring
}  // namespace Halden::Skirmish
