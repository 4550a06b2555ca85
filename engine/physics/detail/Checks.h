#pragma once
// Small input checks and constraint masks shared by the world's source files (internal).

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BodyDesc.h"
#include "engine/physics/Pose.h"

namespace engine::physics::detail {

inline bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool finite(const glm::quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

inline bool nonNegativeFinite(float v) {
    return v >= 0.0f && std::isfinite(v);
}

/// Normalises the rotation; false for a non-finite pose or a (near) zero quaternion.
inline bool normalisePose(Pose& pose) {
    if (!finite(pose.position) || !finite(pose.rotation)) return false;
    const float len = glm::length(pose.rotation);
    if (!(len > 1e-6f)) return false;
    pose.rotation /= len;
    return true;
}

/// 1 on the axes a body may move along, 0 on frozen ones.
inline glm::vec3 linearMask(BodyConstraints c) {
    return {hasAll(c, BodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            hasAll(c, BodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            hasAll(c, BodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

/// 1 on the axes a body may turn about, 0 on frozen ones.
inline glm::vec3 angularMask(BodyConstraints c) {
    return {hasAll(c, BodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            hasAll(c, BodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            hasAll(c, BodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

}  // namespace engine::physics::detail
