#pragma once
// A node's local transform as animation samples and blends it.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::anim {

struct LocalPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

/// Which parts of a node's pose an animation writes.
enum PoseChannel : unsigned { kPosition = 1u, kRotation = 2u, kScale = 4u };

/// `a` moved towards `b` by `weight` (0 = a, 1 = b): positions and scales linearly, rotations by
/// spherical interpolation along the shorter arc.
inline LocalPose blendPoses(const LocalPose& a, const LocalPose& b, float weight) {
    return {glm::mix(a.position, b.position, weight), glm::slerp(a.rotation, b.rotation, weight),
            glm::mix(a.scale, b.scale, weight)};
}

}  // namespace engine::anim
