#pragma once
// Axis-aligned bounding box in world space.

#include <glm/glm.hpp>

namespace engine::physics {

/// Box between `min` and `max` (inclusive). A default box is the single point at the origin.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    /// Half of the size on each axis.
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    bool contains(const glm::vec3& p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
};

}  // namespace engine::physics
