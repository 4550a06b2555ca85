/*
 * Builds projection and view matrices and maps points between the world and the screen. A world
 * point goes through view, projection and the divide by w to normalised device coordinates, then
 * to pixels; the opposite direction runs that chain backwards with inverted matrices. Nothing here
 * keeps state, so a point makes the round trip only if the caller passes the same matrices and
 * viewport both ways.
 */
#include "engine/render/CameraMath.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace engine::render {

namespace {

// Normalised device x, y in -1..1 to pixels of the viewport.
glm::vec2 ndcToPixels(const glm::vec2& ndc, const Rect& vp) {
    return {vp.x + (ndc.x * 0.5f + 0.5f) * vp.width, vp.y + (ndc.y * 0.5f + 0.5f) * vp.height};
}

glm::vec2 pixelsToNdc(const glm::vec2& px, const Rect& vp) {
    // Undoes ndcToPixels: in a viewport 800 wide starting at 0, pixel 600 gives 600 / 800 * 2 - 1
    // = 0.5. The viewport's width and height must not be zero.
    return {(px.x - vp.x) / vp.width * 2.0f - 1.0f, (px.y - vp.y) / vp.height * 2.0f - 1.0f};
}

glm::vec3 unproject(const glm::mat4& inverseViewProjection, const glm::vec3& ndc) {
    const glm::vec4 p = inverseViewProjection * glm::vec4(ndc, 1.0f);
    // An inverted perspective matrix leaves w different from 1, so the divide is needed to get a
    // position.
    return glm::vec3(p) / p.w;
}

}  // namespace

glm::mat4 perspective(float fovYDegrees, float aspect, float near, float far) {
    return glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect, near, far);
}

float fieldOfViewForAspect(float fovYDegrees, float aspect, float maxAspect) {
    // Written as a negated comparison so that a NaN aspect also returns the angle unchanged.
    if (!(aspect > maxAspect) || maxAspect <= 0.0f) return fovYDegrees;
    // Example: 60 degrees at aspect 20:9 with a limit of 16:9 gives 0.577 * 1.778 = 1.026 here,
    // and twice atan(1.026 / 2.222) is about 49.6 degrees.
    const float halfWidth = std::tan(glm::radians(fovYDegrees) * 0.5f) * maxAspect;
    return glm::degrees(2.0f * std::atan(halfWidth / aspect));
}

glm::mat4 orthographic(float halfHeight, float aspect, float near, float far) {
    const float halfWidth = halfHeight * aspect;
    return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, near, far);
}

glm::mat4 viewMatrix(const glm::vec3& position, const glm::quat& rotation) {
    // Inverse of translate * rotate: rotate by the conjugate, then translate by -position.
    const glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
    return glm::translate(inverseRotation, -position);
}

Rect pixelViewport(const Rect& n, const glm::vec2& size) {
    return {n.x * size.x, n.y * size.y, n.width * size.x, n.height * size.y};
}

glm::vec3 worldToScreen(const glm::mat4& view, const glm::mat4& projection, const Rect& vp,
                        const glm::vec3& world) {
    const glm::vec4 eye = view * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection * eye;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec3(ndcToPixels(ndc, vp), eye.z);
}

glm::vec3 worldToViewport(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& world) {
    // A default Rect is 0, 0, 1, 1, so the pixel result is already normalised.
    return worldToScreen(view, projection, Rect{}, world);
}

glm::vec3 screenToWorld(const glm::mat4& view, const glm::mat4& projection, const Rect& vp,
                        const glm::vec3& screen) {
    // Find the eye-space point on the pixel's ray with eye z equal to the requested distance.
    const glm::vec2 ndc = pixelsToNdc(glm::vec2(screen), vp);
    const glm::mat4 inverseProjection = glm::inverse(projection);
    const glm::vec3 nearEye = unproject(inverseProjection, {ndc, -1.0f});
    const glm::vec3 farEye = unproject(inverseProjection, {ndc, 1.0f});
    const float span = farEye.z - nearEye.z;
    // Eye z changes linearly from the near to the far point, so one fraction places all three
    // coordinates. A distance outside the two planes gives t outside 0..1 and extrapolates.
    const float t = span != 0.0f ? (screen.z - nearEye.z) / span : 0.0f;
    const glm::vec3 eye = nearEye + (farEye - nearEye) * t;
    return glm::vec3(glm::inverse(view) * glm::vec4(eye, 1.0f));
}

Ray screenToRay(const glm::mat4& view, const glm::mat4& projection, const Rect& vp, const glm::vec2& screen) {
    const glm::vec2 ndc = pixelsToNdc(screen, vp);
    const glm::mat4 inverseViewProjection = glm::inverse(projection * view);
    const glm::vec3 nearPoint = unproject(inverseViewProjection, {ndc, -1.0f});
    const glm::vec3 farPoint = unproject(inverseViewProjection, {ndc, 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

glm::vec3 cameraPosition(const glm::mat4& view) {
    // The inverse view is the camera's pose, and its last column is the translation.
    return glm::vec3(glm::inverse(view)[3]);
}

glm::vec3 cameraForward(const glm::mat4& view) {
    // The rows of the view's rotation are the camera axes in world space.
    return glm::normalize(glm::vec3(view[0][2], view[1][2], view[2][2]));
}

}  // namespace engine::render
