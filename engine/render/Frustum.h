#pragma once
// View frustum planes for culling bounding spheres.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>

namespace engine::render {

class Frustum {
public:
    /// The six planes of clip space (OpenGL's -w..w on every axis) for `viewProjection`.
    explicit Frustum(const glm::mat4& viewProjection);

    /// False only when the sphere lies entirely outside one of the planes.
    bool intersectsSphere(const glm::vec3& centre, float radius) const;

private:
    std::array<glm::vec4, 6> planes_;  // xyz: inward unit normal, w: offset
};

/// World-space bounding sphere of a local sphere under `model` (radius scaled by the largest axis).
glm::vec4 transformSphere(const glm::mat4& model, const glm::vec3& centre, float radius);

}  // namespace engine::render
