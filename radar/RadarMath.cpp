/*
 * Measures the angle between two vectors from their dot product divided by their lengths.
 */
#include "radar/RadarMath.h"

#include <cmath>

namespace Halden::Skirmish::Radar {

float angleDegrees(const glm::vec3& a, const glm::vec3& b) {
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    const float cosine = glm::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

}  // namespace Halden::Skirmish::Radar
