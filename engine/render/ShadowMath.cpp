/*
 * Fits one shadow map around a slice of a camera's view. The view's corners are unprojected, cut
 * at the shadow distance and enclosed in a sphere, whose centre is then snapped in light space.
 * The resulting ShadowFit carries the frame and radius that shadowProjection turns into a matching
 * box.
 */
#include "engine/render/ShadowMath.h"

#include "engine/render/CameraMath.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <array>
#include <cmath>

namespace engine::render {

namespace {

// Rotation-only view matrix looking along `forward`.
glm::mat4 lookAlong(const glm::vec3& forward) {
    return viewMatrix(glm::vec3(0.0f), lookRotation(forward));
}

}  // namespace

ShadowFit fitDirectionalShadow(const glm::mat4& view, const glm::mat4& projection,
                               const glm::vec3& lightDirection, float shadowDistance, int mapSize) {
    const glm::mat4 inverseProjection = glm::inverse(projection);
    const glm::mat4 inverseView = glm::inverse(view);
    std::array<glm::vec3, 8> corners;
    int n = 0;
    for (float y : {-1.0f, 1.0f}) {
        for (float x : {-1.0f, 1.0f}) {
            glm::vec4 nearEye = inverseProjection * glm::vec4(x, y, -1.0f, 1.0f);
            glm::vec4 farEye = inverseProjection * glm::vec4(x, y, 1.0f, 1.0f);
            // View space looks along +z here, so z is the distance ahead. With a.z = 1, b.z = 101
            // and shadowDistance = 51 the factor is 0.5, halfway along the ray.
            glm::vec3 a = glm::vec3(nearEye) / nearEye.w, b = glm::vec3(farEye) / farEye.w;
            // Cut the corner ray where it reaches the shadow distance.
            if (b.z > shadowDistance && b.z > a.z) b = a + (b - a) * ((shadowDistance - a.z) / (b.z - a.z));
            corners[n++] = glm::vec3(inverseView * glm::vec4(a, 1.0f));
            corners[n++] = glm::vec3(inverseView * glm::vec4(b, 1.0f));
        }
    }
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners)
        centre += c;
    centre /= 8.0f;
    float radius = 0.0f;
    for (const glm::vec3& c : corners)
        radius = std::max(radius, glm::length(c - centre));
    // Quantise the radius so the texel size stays constant while the camera turns.
    radius = std::ceil(radius * 16.0f) / 16.0f;

    ShadowFit fit;
    fit.radius = radius;
    const glm::mat4 rotation = lookAlong(lightDirection);
    glm::vec3 lightCentre = glm::vec3(rotation * glm::vec4(centre, 1.0f));
    const float texel = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
    // Only x and y lie in the map's plane, so depth needs no snapping. Radius 16 and a 1024 map
    // give steps of 32 / 1024 = 0.03125 units.
    lightCentre.x = std::floor(lightCentre.x / texel) * texel;
    lightCentre.y = std::floor(lightCentre.y / texel) * texel;
    fit.lightView = glm::translate(glm::mat4(1.0f), -lightCentre) * rotation;
    fit.centre = glm::vec3(glm::inverse(rotation) * glm::vec4(lightCentre, 1.0f));
    return fit;
}

glm::mat4 shadowProjection(const ShadowFit& fit, float nearZ, float farZ) {
    return glm::orthoLH_NO(-fit.radius, fit.radius, -fit.radius, fit.radius, nearZ, farZ);
}

}  // namespace engine::render
