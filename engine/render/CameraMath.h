#pragma once
// Camera math as pure functions. The world is left-handed: +x right, +y up, +z forward; a camera
// looks along its local +z. Clip space is OpenGL's (depth -1..1). Screen points are in pixels of the
// render target with the origin at the bottom-left and y up.

#include "engine/core/MathUtil.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::render {

/// A rectangle: x, y of the lower-left corner, then width and height.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// A ray with a unit direction.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

/// Perspective projection; `fovYDegrees` is the full vertical field of view.
glm::mat4 perspective(float fovYDegrees, float aspect, float near, float far);

/// The widest aspect at which a camera keeps its vertical field of view (16:9); wider views keep
/// the horizontal field of view they would have at this aspect instead, so ultra-wide screens
/// (2400x1080) show a little less above and below rather than stretched edges.
inline constexpr float kMaxFovAspect = 16.0f / 9.0f;

/// The vertical field of view (degrees) to draw with at `aspect`: `fovYDegrees` up to
/// `maxAspect`, narrower past it so the horizontal field of view stops growing.
float fieldOfViewForAspect(float fovYDegrees, float aspect, float maxAspect = kMaxFovAspect);

/// Orthographic projection showing `halfHeight` world units above and below the view centre.
glm::mat4 orthographic(float halfHeight, float aspect, float near, float far);

/// View matrix of a camera at `position` with `rotation` (the inverse of its rigid pose).
glm::mat4 viewMatrix(const glm::vec3& position, const glm::quat& rotation);

/// lookRotation(forward, up): the rotation whose +z axis points along `forward` (engine/core).
using engine::lookRotation;

/// The camera's viewport in target pixels from a normalised viewport rect and the target size.
Rect pixelViewport(const Rect& normalised, const glm::vec2& targetSize);

/// Screen point of `world`: x, y in pixels (bottom-left origin), z = distance in front of the camera
/// along its forward axis in world units (negative behind it; x and y are then mirrored).
glm::vec3 worldToScreen(const glm::mat4& view, const glm::mat4& projection, const Rect& pixelViewport,
                        const glm::vec3& world);

/// Like worldToScreen but x, y are normalised over the viewport (0..1).
glm::vec3 worldToViewport(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& world);

/// Inverse of worldToScreen: the world point at screen (x, y) and distance `screen.z` in front.
glm::vec3 screenToWorld(const glm::mat4& view, const glm::mat4& projection, const Rect& pixelViewport,
                        const glm::vec3& screen);

/// Ray from the near plane through screen point `screen` (pixels, bottom-left origin).
Ray screenToRay(const glm::mat4& view, const glm::mat4& projection, const Rect& pixelViewport,
                const glm::vec2& screen);

/// World position of the camera whose view matrix is `view`.
glm::vec3 cameraPosition(const glm::mat4& view);

/// Unit forward (+z) axis of the camera whose view matrix is `view`, in world space.
glm::vec3 cameraForward(const glm::mat4& view);

}  // namespace engine::render
