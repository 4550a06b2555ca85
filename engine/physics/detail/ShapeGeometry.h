#pragma once
// A collider shape with scale applied, and every test the world runs on it, in the shape's frame (the
// collider frame moved to the scaled centre). Internal to engine/physics.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/physics/Aabb.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/ShapeQueries.h"

class btCollisionShape;

namespace engine::physics::detail {

struct ResolvedShape {
    ShapeType type = ShapeType::Box;
    /// Offset of the shape frame in the collider frame.
    glm::vec3 center{0.0f};
    /// Box half extents.
    glm::vec3 half{0.5f};
    /// Sphere and capsule radius.
    float radius = 0.5f;
    /// Capsule: half the length of the core segment (0 makes it a sphere).
    float halfSegment = 0.0f;
    int axis = 1;
    const TriangleMesh* mesh = nullptr;
    glm::vec3 scale{1.0f};

    /// The capsule's core segment ends.
    glm::vec3 segmentA() const;
    glm::vec3 segmentB() const;
    float volume() const;
    /// Inertia per kilogram about the shape centre, along the shape frame's axes.
    glm::vec3 unitInertia() const;
};

/// Empty string when the shape is valid, else what is wrong with it.
std::string validateShape(const ColliderShape& shape);
ResolvedShape resolveShape(const ColliderShape& shape);
/// A Bullet shape centred on the shape frame.
std::unique_ptr<btCollisionShape> makeBulletShape(const ResolvedShape& shape);

/// Ray entry (meshes: front faces only).
bool rayShape(const ResolvedShape& shape, const glm::vec3& o, const glm::vec3& d, float maxT,
              geom::CastHit& hit);
/// Sweep of a sphere that does not overlap the shape at its start; `contact` gets the touching point.
bool sphereCastShape(const ResolvedShape& shape, const btCollisionShape& bulletShape, const glm::vec3& o,
                     const glm::vec3& d, float r, float maxT, geom::CastHit& hit, glm::vec3& contact);
/// Closest point of the solid (the point itself inside it); meshes: of the surface.
glm::vec3 closestPointShape(const ResolvedShape& shape, const glm::vec3& p);
bool sphereOverlapsShape(const ResolvedShape& shape, const btCollisionShape& bulletShape, const glm::vec3& c,
                         float r);
/// Bounds in the shape frame.
Aabb localBounds(const ResolvedShape& shape);

}  // namespace engine::physics::detail
