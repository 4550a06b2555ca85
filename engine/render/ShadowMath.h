#pragma once
// Fitting the directional light's shadow map to the part of a camera's view that shows shadows.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine::render {

/// A light-space frame around the shadowed part of a camera's view.
struct ShadowFit {
    glm::mat4 lightView{1.0f};  ///< World to light space; the light travels along light-space +z.
    glm::vec3 centre{0.0f};     ///< Centre of the covered sphere in world space.
    float radius = 0.0f;        ///< Radius of the covered sphere (half the map's side in world units).
};

/// Encloses the camera's view from its near plane to `shadowDistance` (or its far plane if nearer) in
/// a sphere and frames it from the light, snapping the frame to whole shadow-map texels so shadows
/// do not shimmer as the camera moves.
ShadowFit fitDirectionalShadow(const glm::mat4& view, const glm::mat4& projection,
                               const glm::vec3& lightDirection, float shadowDistance, int mapSize);

/// Orthographic projection of a fit; light-space depths from `nearZ` to `farZ` are kept (nearZ lower
/// than -radius reaches casters outside the covered sphere, towards the light).
glm::mat4 shadowProjection(const ShadowFit& fit, float nearZ, float farZ);

}  // namespace engine::render
