#pragma once
// Small vector helpers shared by the radar, the selectors and the lead computation.

#include <glm/glm.hpp>

namespace Halden::Skirmish::Radar {

/// Angle between two directions in degrees (0 ... 180); 0 when either is (nearly) zero.
float angleDegrees(const glm::vec3& a, const glm::vec3& b);

}  // namespace Halden::Skirmish::Radar
