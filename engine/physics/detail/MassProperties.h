#pragma once
// Centre of mass and principal inertia of a body from its solid colliders (internal to engine/physics).

#include <optional>
#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::physics::detail {

/// One solid collider's contribution: its shape frame in the body's frame, its volume and its inertia
/// per kilogram about its centre along its own axes.
struct MassElement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float volume = 0.0f;
    glm::vec3 unitInertia{0.0f};
};

/// The frame Bullet simulates: origin at the centre of mass, axes along the principal axes of inertia.
struct MassProperties {
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 inertia{0.0f};
};

/// Mass is shared by volume. The tensor is taken about `explicitCenter` when given, else about the
/// volume-weighted centre. A single element without an explicit centre keeps its own frame (the centre
/// of mass at its centre, the principal axes along its axes). Without volume: centre at the origin (or
/// explicit), the inertia of a 1 m cube.
MassProperties computeMassProperties(std::span<const MassElement> elements, float mass,
                                     const std::optional<glm::vec3>& explicitCenter);

}  // namespace engine::physics::detail
