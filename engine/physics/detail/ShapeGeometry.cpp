/*
 * Turns a collider description into scaled dimensions and answers geometric questions about it:
 * volume, inertia, bounds, rays, sphere sweeps, overlaps and closest points. validateShape has to
 * pass before resolveShape, because later functions divide by the scale and dereference the mesh.
 * The ResolvedShape then feeds the other functions. Queries work in the shape's own frame, centred
 * on the origin; none of them reads center, so callers account for it beforehand. Mesh rays,
 * sweeps and overlaps walk Bullet's triangle tree through the small callback structs.
 */
#include "engine/physics/detail/ShapeGeometry.h"

#include <cmath>
#include <limits>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

#include "engine/physics/TriangleMesh.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Checks.h"

namespace engine::physics::detail {

namespace {

constexpr float kPi = 3.14159265358979f;
// Bullet's default margin, reduced for thin boxes so it never exceeds a fifth of the thinnest side.
constexpr float kBoxMargin = 0.04f;

std::string vecText(const glm::vec3& v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

// Collects the nearest front-face hit of a ray against a mesh, in unscaled mesh space.
struct NearestTriangleRay : btTriangleRaycastCallback {
    NearestTriangleRay(const btVector3& from, const btVector3& to)
        : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
        found = true;
        hitNormal = normal;
        // Bullet stores the returned value as m_hitFraction, which rayShape reads once the walk is
        // over.
        return fraction;  // later triangles must be nearer than this one
    }
    bool found = false;
    btVector3 hitNormal{0, 0, 0};
};

// Runs a sphere sweep against each triangle near the path and keeps the earliest touch.
struct TriangleSweep : btTriangleCallback {
    // These have no defaults; sphereCastShape fills them in before the walk starts.
    glm::vec3 o, d;
    float r, maxT;
    bool found = false;
    geom::CastHit best;
    void processTriangle(btVector3* tri, int, int) override {
        geom::CastHit hit;
        // The best time so far becomes the limit for the next triangle, so the order in which the
        // tree delivers triangles does not matter.
        if (geom::sphereCastTriangle(o, d, r, toGlm(tri[0]), toGlm(tri[1]), toGlm(tri[2]),
                                     found ? best.t : maxT, hit)) {
            best = hit;
            found = true;
        }
    }
};

// True once any triangle near the sphere comes within its radius.
struct TriangleOverlap : btTriangleCallback {
    glm::vec3 c;
    float r2;
    bool found = false;
    void processTriangle(btVector3* tri, int, int) override {
        // Bullet keeps delivering triangles after a hit, so this skips the remaining distance
        // tests and keeps found from being overwritten with false.
        if (found) return;
        const glm::vec3 q = geom::closestPointOnTriangle(c, toGlm(tri[0]), toGlm(tri[1]), toGlm(tri[2]));
        found = glm::dot(q - c, q - c) <= r2;
    }
};

float maxAbs(float a, float b) {
    return std::fmax(std::fabs(a), std::fabs(b));
}

}  // namespace

// The segment is centred on the origin along axis. With halfSegment 0 both ends coincide and the
// capsule is a sphere.
glm::vec3 ResolvedShape::segmentA() const {
    glm::vec3 a(0.0f);
    a[axis] = -halfSegment;
    return a;
}

glm::vec3 ResolvedShape::segmentB() const {
    glm::vec3 b(0.0f);
    b[axis] = halfSegment;
    return b;
}

// The volume serves as the weight when mass is shared out. A capsule of radius 0.5 and halfSegment
// 0.5 gives 0.785 for the cylinder plus 0.524 for the caps, about 1.309.
float ResolvedShape::volume() const {
    switch (type) {
        case ShapeType::Box:
            return 8.0f * half.x * half.y * half.z;
        case ShapeType::Sphere:
            return 4.0f / 3.0f * kPi * radius * radius * radius;
        case ShapeType::Capsule:
            return kPi * radius * radius * (2.0f * halfSegment) +
                   4.0f / 3.0f * kPi * radius * radius * radius;
        case ShapeType::TriangleMesh:
            // A mesh counts as a surface without volume, so it takes no share of a body's mass.
            return 0.0f;
    }
    return 0.0f;
}

// Moments per kilogram about the shape's centre, along its own axes; the caller multiplies by
// mass. A 1 m cube gives (1 + 1) / 12 = 1/6 on each axis.
glm::vec3 ResolvedShape::unitInertia() const {
    switch (type) {
        case ShapeType::Box: {
            const glm::vec3 s = half * 2.0f;
            return glm::vec3(s.y * s.y + s.z * s.z, s.x * s.x + s.z * s.z, s.x * s.x + s.y * s.y) / 12.0f;
        }
        case ShapeType::Sphere:
            return glm::vec3(0.4f * radius * radius);
        case ShapeType::Capsule: {
            // A cylinder of length h plus two hemispheres, each part weighted by its share of the volume.
            const float r = radius;
            const float h = 2.0f * halfSegment;
            const float cylinder = kPi * r * r * h;
            const float caps = 4.0f / 3.0f * kPi * r * r * r;
            const float fc = cylinder / (cylinder + caps);
            const float fs = caps / (cylinder + caps);
            const float alongAxis = fc * (r * r / 2.0f) + fs * (0.4f * r * r);
            // The last term moves the hemispheres out to the cylinder's ends; a hemisphere's
            // centre of mass lies 3/8 r from its flat face, which yields the 3/8 h r part. With h
            // = 0 both moments reduce to the sphere's 0.4 r².
            const float across = fc * (h * h / 12.0f + r * r / 4.0f) +
                                 fs * (0.4f * r * r + h * h / 4.0f + 3.0f / 8.0f * h * r);
            glm::vec3 inertia(across);
            inertia[axis] = alongAxis;
            return inertia;
        }
        case ShapeType::TriangleMesh:
            return glm::vec3(0.0f);
    }
    return glm::vec3(0.0f);
}

// Returns the first problem found, or an empty string for a usable shape. Negative scales pass,
// since mirroring is allowed; zero is refused because mesh rays divide by the scale.
std::string validateShape(const ColliderShape& shape) {
    if (!finite(shape.center)) return "centre " + vecText(shape.center) + " is not finite";
    if (!finite(shape.scale) || shape.scale.x == 0.0f || shape.scale.y == 0.0f || shape.scale.z == 0.0f) {
        return "scale " + vecText(shape.scale) + " must be finite and non-zero on every axis";
    }
    switch (shape.type) {
        case ShapeType::Box:
            if (!finite(shape.size) || shape.size.x <= 0.0f || shape.size.y <= 0.0f || shape.size.z <= 0.0f) {
                return "box size " + vecText(shape.size) + " must be positive and finite";
            }
            return {};
        case ShapeType::Sphere:
            // Written as a negated comparison so that NaN, which fails every ordering test, is
            // rejected too.
            if (!(shape.radius > 0.0f) || !std::isfinite(shape.radius)) {
                return fmt::format("sphere radius must be positive and finite, got {}", shape.radius);
            }
            return {};
        case ShapeType::Capsule:
            if (!(shape.radius > 0.0f) || !std::isfinite(shape.radius)) {
                return fmt::format("capsule radius must be positive and finite, got {}", shape.radius);
            }
            if (!(shape.height >= 0.0f) || !std::isfinite(shape.height)) {
                return fmt::format("capsule height must be >= 0 and finite, got {}", shape.height);
            }
            if (shape.axis < 0 || shape.axis > 2) {
                return fmt::format("capsule axis must be 0, 1 or 2, got {}", shape.axis);
            }
            return {};
        case ShapeType::TriangleMesh:
            if (!shape.mesh) return "triangle mesh shape has no mesh";
            return {};
    }
    return "unknown shape type";
}

ResolvedShape resolveShape(const ColliderShape& shape) {
    ResolvedShape r;
    r.type = shape.type;
    r.scale = shape.scale;
    // The centre keeps the sign of the scale, so mirroring moves it to the other side: centre x 1
    // with scale -2 lands at -2. The dimensions below use absolute values and stay positive.
    r.center = shape.center * shape.scale;
    const glm::vec3 s = glm::abs(shape.scale);
    switch (shape.type) {
        case ShapeType::Box:
            r.half = shape.size * s * 0.5f;
            break;
        case ShapeType::Sphere:
            // A sphere has to stay round, so the largest axis scale wins: radius 0.5 under scale
            // (1, 3, 2) becomes 1.5.
            r.radius = shape.radius * std::fmax(s.x, std::fmax(s.y, s.z));
            break;
        case ShapeType::Capsule: {
            r.axis = shape.axis;
            // The two axes across the capsule; for axis 1 they are 2 and 0.
            const int j = (shape.axis + 1) % 3;
            const int k = (shape.axis + 2) % 3;
            r.radius = shape.radius * maxAbs(s[j], s[k]);
            // The described height includes both caps. Height 2 with radius 0.5 leaves a half
            // segment of 0.5; height 0.5 would give -0.25 and is clamped to 0, a plain sphere.
            r.halfSegment = std::fmax(0.0f, shape.height * s[shape.axis] * 0.5f - r.radius);
            break;
        }
        case ShapeType::TriangleMesh:
            // Only a plain pointer is kept, so something else must hold the mesh alive while the
            // ResolvedShape is in use.
            r.mesh = shape.mesh.get();
            break;
    }
    return r;
}

std::unique_ptr<btCollisionShape> makeBulletShape(const ResolvedShape& shape) {
    switch (shape.type) {
        case ShapeType::Box: {
            auto box = std::make_unique<btBoxShape>(toBt(shape.half));
            const float thinnest = std::fmin(shape.half.x, std::fmin(shape.half.y, shape.half.z));
            // A half extent of 0.05 gets a margin of 0.01, while from 0.2 upwards the full 0.04
            // applies. Bullet takes the margin out of the box's core, so the outer size does not
            // change.
            box->setMargin(std::fmin(kBoxMargin, 0.2f * thinnest));
            return box;
        }
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(shape.radius);
        case ShapeType::Capsule:
            switch (shape.axis) {
                case 0:
                    // Bullet's capsule height is the distance between the cap centres, not the
                    // full length, so the segment is passed without the radii.
                    return std::make_unique<btCapsuleShapeX>(shape.radius, 2.0f * shape.halfSegment);
                case 2:
                    return std::make_unique<btCapsuleShapeZ>(shape.radius, 2.0f * shape.halfSegment);
                default:
                    return std::make_unique<btCapsuleShape>(shape.radius, 2.0f * shape.halfSegment);
            }
        case ShapeType::TriangleMesh:
            // The wrapper adds the scale to the mesh's own tree without copying it, so colliders
            // with different scales can share one tree. The mesh must outlive the returned shape.
            return std::make_unique<btScaledBvhTriangleMeshShape>(shape.mesh->bulletShape(),
                                                                  toBt(shape.scale));
    }
    return nullptr;
}

bool rayShape(const ResolvedShape& shape, const glm::vec3& o, const glm::vec3& d, float maxT,
              geom::CastHit& hit) {
    switch (shape.type) {
        case ShapeType::Box:
            return geom::rayBox(o, d, shape.half, maxT, hit);
        case ShapeType::Sphere:
            return geom::raySphere(o, d, glm::vec3(0.0f), shape.radius, maxT, hit);
        case ShapeType::Capsule:
            return geom::rayCapsule(o, d, shape.segmentA(), shape.segmentB(), shape.radius, maxT, hit);
        case ShapeType::TriangleMesh: {
            // The tree is unscaled: run the ray in mesh space. The fraction along the ray is the same.
            const glm::vec3 from = o / shape.scale;
            // The end point is computed explicitly, so maxT must be finite for meshes.
            const glm::vec3 to = (o + d * maxT) / shape.scale;
            NearestTriangleRay callback(toBt(from), toBt(to));
            shape.mesh->bulletShape()->performRaycast(&callback, toBt(from), toBt(to));
            if (!callback.found) return false;
            hit.t = callback.m_hitFraction * maxT;
            // Normals scale by the inverse, or they would tilt off the surface under uneven scale.
            // With scale (2, 1, 1), a normal of (0.707, 0.707, 0) becomes (0.447, 0.894, 0) after
            // normalising.
            hit.normal = glm::normalize(toGlm(callback.hitNormal) / shape.scale);
            return true;
        }
    }
    return false;
}

// Expects bulletShape to be the one makeBulletShape built from the same shape, as the mesh case
// casts it unchecked. contact is written only on a hit.
bool sphereCastShape(const ResolvedShape& shape, const btCollisionShape& bulletShape, const glm::vec3& o,
                     const glm::vec3& d, float r, float maxT, geom::CastHit& hit, glm::vec3& contact) {
    bool found = false;
    switch (shape.type) {
        case ShapeType::Box:
            found = geom::sphereCastBox(o, d, r, shape.half, maxT, hit);
            break;
        case ShapeType::Sphere:
            // Sweeping a sphere against a round shape equals casting a ray from its centre against
            // that shape grown by r. The capsule case does the same.
            found = geom::raySphere(o, d, glm::vec3(0.0f), shape.radius + r, maxT, hit);
            break;
        case ShapeType::Capsule:
            found = geom::rayCapsule(o, d, shape.segmentA(), shape.segmentB(), shape.radius + r, maxT, hit);
            break;
        case ShapeType::TriangleMesh: {
            TriangleSweep sweep;
            sweep.o = o;
            sweep.d = d;
            sweep.r = r;
            sweep.maxT = maxT;
            const glm::vec3 end = o + d * maxT;
            // The box encloses the whole swept sphere, so no triangle it could touch is left out.
            // Unlike in rayShape, nothing is divided by the scale, because the scaled shape
            // delivers triangles already scaled.
            const glm::vec3 lo = glm::min(o, end) - glm::vec3(r);
            const glm::vec3 hi = glm::max(o, end) + glm::vec3(r);
            static_cast<const btConcaveShape&>(bulletShape).processAllTriangles(&sweep, toBt(lo), toBt(hi));
            found = sweep.found;
            if (found) hit = sweep.best;
            break;
        }
    }
    // hit.t places the sphere's centre, so the touching point lies r back along the normal. A 0.5
    // sphere dropped from y = 5 onto a unit sphere stops at t = 3.5 with its centre at y = 1.5 and
    // contact at y = 1.
    if (found) contact = o + d * hit.t - hit.normal * r;
    return found;
}

glm::vec3 closestPointShape(const ResolvedShape& shape, const glm::vec3& p) {
    switch (shape.type) {
        case ShapeType::Box:
            return geom::closestPointOnBox(p, shape.half);
        case ShapeType::Sphere: {
            const float len = glm::length(p);
            // A point inside counts as its own closest point, giving distance 0. The test also
            // keeps a point at the exact centre from dividing by zero.
            return len <= shape.radius ? p : p * (shape.radius / len);
        }
        case ShapeType::Capsule: {
            const glm::vec3 q = geom::closestPointOnSegment(p, shape.segmentA(), shape.segmentB());
            const float len = glm::length(p - q);
            return len <= shape.radius ? p : q + (p - q) * (shape.radius / len);
        }
        case ShapeType::TriangleMesh:
            return shape.mesh->closestPoint(p, shape.scale);
    }
    return p;
}

bool sphereOverlapsShape(const ResolvedShape& shape, const btCollisionShape& bulletShape, const glm::vec3& c,
                         float r) {
    // A mesh is tested as a surface: a sphere wholly inside a closed mesh that reaches no triangle
    // does not overlap it.
    if (shape.type == ShapeType::TriangleMesh) {
        TriangleOverlap overlap;
        overlap.c = c;
        overlap.r2 = r * r;
        static_cast<const btConcaveShape&>(bulletShape)
            .processAllTriangles(&overlap, toBt(c - glm::vec3(r)), toBt(c + glm::vec3(r)));
        return overlap.found;
    }
    const glm::vec3 q = closestPointShape(shape, c);
    // Squared distances avoid a root, and exact touching counts as overlap, as in TriangleOverlap.
    return glm::dot(q - c, q - c) <= r * r;
}

Aabb localBounds(const ResolvedShape& shape) {
    switch (shape.type) {
        case ShapeType::Box:
            return {-shape.half, shape.half};
        case ShapeType::Sphere:
            return {glm::vec3(-shape.radius), glm::vec3(shape.radius)};
        case ShapeType::Capsule: {
            glm::vec3 ext(shape.radius);
            // Only the long axis gains the segment: radius 0.5 and halfSegment 0.5 along y give
            // extents (0.5, 1, 0.5).
            ext[shape.axis] += shape.halfSegment;
            return {-ext, ext};
        }
        case ShapeType::TriangleMesh: {
            const glm::vec3 a = shape.mesh->bounds().min * shape.scale;
            const glm::vec3 b = shape.mesh->bounds().max * shape.scale;
            // A negative scale swaps the corners, so they are sorted again per axis: -1 to 3
            // scaled by -2 gives 2 and -6, stored as -6 to 2.
            return {glm::min(a, b), glm::max(a, b)};
        }
    }
    return {};
}

}  // namespace engine::physics::detail
