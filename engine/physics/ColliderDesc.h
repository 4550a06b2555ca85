#pragma once
// Description of a collider: its shape and how it takes part in collisions and queries.

#include <cstdint>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Pose.h"

namespace engine::physics {

class TriangleMesh;

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, TriangleMesh };

/// Shape in the collider's own frame. `scale` multiplies everything (centre included): a box's size per
/// axis, a sphere's radius by the largest |scale|, a capsule's height by |scale| along its axis and its
/// radius by the larger |scale| of the two other axes, a mesh's vertices per axis.
struct ColliderShape {
    ShapeType type = ShapeType::Box;
    glm::vec3 center{0.0f};
    /// Box: full edge lengths, all > 0.
    glm::vec3 size{1.0f};
    /// Sphere and capsule: > 0.
    float radius = 0.5f;
    /// Capsule: tip to tip, caps included, >= 0; below 2 * radius the capsule is a sphere.
    float height = 2.0f;
    /// Capsule: 0 = x, 1 = y, 2 = z.
    int axis = 1;
    /// Triangle mesh: shared, immutable geometry.
    std::shared_ptr<const TriangleMesh> mesh;
    /// Every component non-zero.
    glm::vec3 scale{1.0f};

    static ColliderShape box(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));
    static ColliderShape sphere(float radius, const glm::vec3& center = glm::vec3(0.0f));
    static ColliderShape capsule(float radius, float height, int axis = 1,
                                 const glm::vec3& center = glm::vec3(0.0f));
    static ColliderShape triangleMesh(std::shared_ptr<const TriangleMesh> mesh);
};

/// Everything a collider starts with.
/// - A collider attached to a body is placed at `localPose` in the body's frame; a free collider (no body)
///   is static geometry placed at `localPose` in the world.
/// - Solid colliders of a body form its compound shape; triggers detect overlaps without colliding.
/// - Triangle meshes must be static: free, or on a static body.
struct ColliderDesc {
    ColliderShape shape;
    Pose localPose;
    /// 0..31.
    int layer = 0;
    bool isTrigger = false;
    bool enabled = true;
    /// Friction and restitution; unset: the world's default material.
    std::optional<PhysicsMaterial> material;
    /// Opaque value for the owner (a component), returned in queries and events.
    std::uint64_t userHandle = 0;
    /// Its pairs produce collision and trigger events; pairs where neither collider does are not
    /// collected at all.
    bool contactEvents = true;
};

inline ColliderShape ColliderShape::box(const glm::vec3& size, const glm::vec3& center) {
    ColliderShape s;
    s.type = ShapeType::Box;
    s.size = size;
    s.center = center;
    return s;
}

inline ColliderShape ColliderShape::sphere(float radius, const glm::vec3& center) {
    ColliderShape s;
    s.type = ShapeType::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

inline ColliderShape ColliderShape::capsule(float radius, float height, int axis, const glm::vec3& center) {
    ColliderShape s;
    s.type = ShapeType::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    s.center = center;
    return s;
}

inline ColliderShape ColliderShape::triangleMesh(std::shared_ptr<const TriangleMesh> mesh) {
    ColliderShape s;
    s.type = ShapeType::TriangleMesh;
    s.mesh = std::move(mesh);
    return s;
}

}  // namespace engine::physics
