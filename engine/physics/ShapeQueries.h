#pragma once
// Exact ray, swept-sphere and closest-point tests against primitive shapes, in the shape's own frame.
// The world's queries use these for boxes, spheres, capsules and mesh triangles of any size, because
// the general convex casts lose precision on large shapes.
//
// Conventions for every cast: `d` is unit length, hits count for 0 <= t <= maxT, and a cast that starts
// inside the (swept) shape reports nothing: callers test the start separately.

#include <glm/glm.hpp>

namespace engine::physics::geom {

/// Entry of a cast: parameter along the direction and the outward unit surface normal there. For sphere
/// casts the normal points from the touched surface towards the sphere's centre.
struct CastHit {
    float t = 0.0f;
    glm::vec3 normal{0.0f};
};

/// Box centred at the origin with half extents `half`.
bool rayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& half, float maxT, CastHit& hit);
/// Sphere of radius r around `c`.
bool raySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float maxT, CastHit& hit);
/// Capsule of radius r around the segment a-b.
bool rayCapsule(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, float r,
                float maxT, CastHit& hit);

/// Sphere of radius r moving from o along d, against a box centred at the origin (the box grown by r
/// with rounded edges and corners).
bool sphereCastBox(const glm::vec3& o, const glm::vec3& d, float r, const glm::vec3& half, float maxT,
                   CastHit& hit);
/// Sphere of radius r moving from o along d, against the triangle a-b-c (either side).
bool sphereCastTriangle(const glm::vec3& o, const glm::vec3& d, float r, const glm::vec3& a,
                        const glm::vec3& b, const glm::vec3& c, float maxT, CastHit& hit);

glm::vec3 closestPointOnBox(const glm::vec3& p, const glm::vec3& half);
glm::vec3 closestPointOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
glm::vec3 closestPointOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                                 const glm::vec3& c);

}  // namespace engine::physics::geom
