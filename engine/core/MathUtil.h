#pragma once
// Conversions between Euler angles in degrees and quaternions, in the game's convention:
// x right, y up, z forward; a rotation applies roll (z), then pitch (x), then yaw (y).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

glm::quat quatFromEuler(const glm::vec3& degrees);
/// Euler angles in degrees, each in [0, 360).
glm::vec3 eulerFromQuat(const glm::quat& q);
/// Rotation whose forward (+z) axis points along `direction`, with `up` as the up hint.
glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up = {0, 1, 0});
/// Angle in degrees between two directions.
float angleBetween(const glm::vec3& a, const glm::vec3& b);

}  // namespace engine
