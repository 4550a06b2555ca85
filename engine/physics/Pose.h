#pragma once
// A rigid transform: position and rotation, no scale.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::physics {

/// Position plus unit rotation. `a * b` applies b first, then a (b expressed in a's frame).
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    glm::vec3 transformPoint(const glm::vec3& p) const { return position + rotation * p; }
    glm::vec3 transformDirection(const glm::vec3& d) const { return rotation * d; }
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const {
        return glm::conjugate(rotation) * (p - position);
    }
    Pose inverse() const {
        const glm::quat inv = glm::conjugate(rotation);
        return {inv * -position, inv};
    }
    friend Pose operator*(const Pose& a, const Pose& b) {
        return {a.position + a.rotation * b.position, a.rotation * b.rotation};
    }
};

}  // namespace engine::physics
