/*
 * Converts between Euler angles in degrees and quaternions, builds facing rotations and measures
 * angles, with fixed results for degenerate input.
 */
#include "engine/core/MathUtil.h"

#include <cmath>

namespace engine {
namespace {

float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative such as -1e-6 rounds to exactly 360 after the addition; this brings it back
    // to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

}  // namespace

glm::quat quatFromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Applied right to left: z first, then x, then y. eulerFromQuat relies on this order.
    return qy * qx * qz;
}

glm::vec3 eulerFromQuat(const glm::quat& qIn) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m = Ry * Rx * Rz; element m[col][row].
    const float sinX = -m[2][1];
    float x, y, z;
    // Beyond this limit, about 89.7 degrees of pitch, yaw and roll turn about nearly the same axis
    // and cannot be told apart.
    if (std::abs(sinX) < 0.99999f) {
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put everything in yaw
        x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // A pitch of -90 comes out as 270.
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up) {
    const float len = glm::length(direction);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = direction / len;
    glm::vec3 r = glm::cross(up, f);
    // `up` is parallel to the direction or zero, so z stands in; if the direction lies along z
    // too, the next line picks x.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

float angleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-12f || lb < 1e-12f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    const float c = glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

}  // namespace engine
