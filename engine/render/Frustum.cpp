/*
 * Turns a view-projection matrix into six planes and tests spheres against them. transformSphere
 * provides world-space spheres, scaling the radius by the longest model axis so that uneven
 * scaling still leaves the shape enclosed.
 */
#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine::render {

Frustum::Frustum(const glm::mat4& m) {
    // Each clip-space inequality -w <= x_i <= w is a plane in world space built from matrix rows.
    const auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 w = row(3);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        planes_[axis * 2] = w + row(static_cast<int>(axis));
        planes_[axis * 2 + 1] = w - row(static_cast<int>(axis));
    }
    for (glm::vec4& p : planes_) {
        const float len = glm::length(glm::vec3(p));
        // Unit normals make the dot product in intersectsSphere a true distance, comparable with
        // the radius.
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::intersectsSphere(const glm::vec3& centre, float radius) const {
    // Passing each plane does not prove overlap: a sphere near a corner may lie outside yet return
    // true.
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

glm::vec4 transformSphere(const glm::mat4& model, const glm::vec3& centre, float radius) {
    const glm::vec3 c = glm::vec3(model * glm::vec4(centre, 1.0f));
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    return {c, radius * scale};
}

}  // namespace engine::render
