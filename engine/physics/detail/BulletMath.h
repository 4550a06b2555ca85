/*
 * Bridges glm and Bullet value types by copying components. Frame splits a Bullet transform into a
 * glm matrix and origin, so geometry code can move points and directions between world and local
 * space without calling Bullet.
 */
#pragma once
// Conversions between glm and Bullet types (internal to engine/physics).

#include <LinearMath/btTransform.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Pose.h"

static_assert(sizeof(btScalar) == 4, "Bullet must be the single-precision build (libbullet-dev's default)");

namespace engine::physics::detail {

inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Bullet's constructor takes w last while glm's takes it first, so the order differs between this
// function and its inverse.
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform toBt(const Pose& p) {
    return btTransform(toBt(p.rotation), toBt(p.position));
}
inline Pose toPose(const btTransform& t) {
    return {toGlm(t.getOrigin()), toGlm(t.getRotation())};
}

/// A rigid transform split for the geometry code: world = basis * local + origin.
struct Frame {
    glm::mat3 basis{1.0f};
    glm::vec3 origin{0.0f};

    static Frame of(const btTransform& t) {
        Frame f;
        const btMatrix3x3& m = t.getBasis();
        // Bullet indexes a matrix by row first and glm by column first, hence the swapped indices;
        // copying them straight would store the inverse rotation.
        for (int c = 0; c < 3; ++c) {
            for (int r = 0; r < 3; ++r)
                f.basis[c][r] = m[r][c];
        }
        f.origin = toGlm(t.getOrigin());
        return f;
    }
    // The transpose stands in for the inverse, which holds only while basis is a pure rotation
    // without scale.
    glm::vec3 toLocalPoint(const glm::vec3& p) const { return glm::transpose(basis) * (p - origin); }
    glm::vec3 toLocalDirection(const glm::vec3& d) const { return glm::transpose(basis) * d; }
    glm::vec3 toWorldPoint(const glm::vec3& p) const { return basis * p + origin; }
    glm::vec3 toWorldDirection(const glm::vec3& d) const { return basis * d; }
};

}  // namespace engine::physics::detail
