#pragma once
// Inputs and results of world queries (ray casts, sphere casts, overlaps).

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "engine/physics/Ids.h"
#include "engine/physics/Layers.h"

namespace engine::physics {

/// Whether a query reports trigger colliders.
enum class TriggerInteraction : std::uint8_t {
    /// The world's `queriesHitTriggers` setting decides.
    UseWorldDefault,
    Ignore,
    Collide,
};

/// Which colliders a query may report: those on a layer in `mask`, triggers as `triggers` says.
struct QueryFilter {
    LayerMask mask = kDefaultQueryMask;
    TriggerInteraction triggers = TriggerInteraction::UseWorldDefault;
};

/// A ray from `origin` along `direction` (any non-zero length; normalised by the query) for `maxDistance`
/// metres. An infinite distance is clamped to PhysicsWorld::kMaxQueryDistance.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float maxDistance = std::numeric_limits<float>::infinity();
};

/// One collider hit by a ray or a sphere cast.
/// - point: where the ray meets the surface; for a sphere cast, where the moving sphere first touches it.
/// - normal: the surface normal there, unit length, facing the query.
/// - distance: along the query direction from its origin (for a sphere cast, how far the centre moved).
/// A sphere cast that starts overlapping a collider reports it at distance 0 with the normal opposite to
/// the cast direction and the collider's closest point to the start centre.
struct RaycastHit {
    ColliderId collider;
    /// The body the collider is attached to; null for a free collider.
    BodyId body;
    std::uint64_t colliderHandle = 0;
    std::uint64_t bodyHandle = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

/// One collider whose shape overlaps the query volume.
struct OverlapHit {
    ColliderId collider;
    BodyId body;
    std::uint64_t colliderHandle = 0;
    std::uint64_t bodyHandle = 0;
};

}  // namespace engine::physics
