#pragma once
// Helpers shared by the physics scene sources (internal): the user handles that link world objects to
// their components, node poses, and the tolerant comparisons that keep float noise from rebuilding
// shapes every step.

#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/physics/Pose.h"

namespace engine::physics::links {

/// A component's ObjectId packed into a world user handle (0 stays "none").
inline std::uint64_t packHandle(ObjectId id) {
    return (std::uint64_t{id.index} << 32) | id.generation;
}

inline ObjectId unpackHandle(std::uint64_t handle) {
    return {static_cast<std::uint32_t>(handle >> 32), static_cast<std::uint32_t>(handle & 0xFFFFFFFFu)};
}

/// The live object behind a handle, as T (the handle was made from a T), or null once it is gone.
template <class T>
T* resolveHandle(std::uint64_t handle) {
    if (handle == 0) return nullptr;
    return static_cast<T*>(static_cast<Component*>(Object::resolve(unpackHandle(handle))));
}

inline physics::Pose nodePose(const Node& node) {
    return {node.position(), node.rotation()};
}

inline bool samePose(const physics::Pose& a, const physics::Pose& b) {
    return a.position == b.position && a.rotation == b.rotation;
}

/// Equal up to float noise: 1e-5 of the magnitude per position component, 1e-6 per quaternion
/// component (q and -q are the same rotation).
inline bool nearlySamePose(const physics::Pose& a, const physics::Pose& b) {
    for (int i = 0; i < 3; ++i) {
        const float tolerance =
            1e-5f * std::fmax(1.0f, std::fmax(std::fabs(a.position[i]), std::fabs(b.position[i])));
        if (std::fabs(a.position[i] - b.position[i]) > tolerance) return false;
    }
    const float sign = glm::dot(a.rotation, b.rotation) < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(a.rotation[i] - sign * b.rotation[i]) > 1e-6f) return false;
    }
    return true;
}

/// The scale a collider on `node` takes: its local scale times its ancestors' while those are uniform
/// (exact, and steady as the node turns, unlike the matrix's column lengths); the node's lossy scale
/// when a non-uniform ancestor makes the shape skew.
inline glm::vec3 colliderScale(const Node& node) {
    glm::vec3 s = node.localScale();
    for (const Node* p = node.parent(); p; p = p->parent()) {
        const glm::vec3& ps = p->localScale();
        if (ps.x != ps.y || ps.y != ps.z) return node.lossyScale();
        s *= ps.x;
    }
    return glm::abs(s);
}

/// Equal up to a relative 1e-5 per component (a node's lossy scale wobbles in the last bits as it turns).
inline bool nearlySameScale(const glm::vec3& a, const glm::vec3& b) {
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(a[i] - b[i]) > 1e-5f * std::fmax(std::fabs(a[i]), std::fabs(b[i]))) return false;
    }
    return true;
}

}  // namespace engine::physics::links
