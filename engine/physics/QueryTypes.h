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

/// Decides which colliders a query passes over beyond the layer and trigger rules (a node's subtree,
/// say). Batched queries call it from several threads at once, so it must only read.
class QueryExclusion {
public:
    virtual bool excludes(ColliderId collider, BodyId body, std::uint64_t colliderHandle,
                          std::uint64_t bodyHandle) const = 0;

protected:
    ~QueryExclusion() = default;
};

/// Which colliders a query may report: those on a layer in `mask`, triggers as `triggers` says, except
/// the colliders of `ignoreBody` and those `exclusion` rejects.
struct QueryFilter {
    LayerMask mask = kDefaultQueryMask;
    TriggerInteraction triggers = TriggerInteraction::UseWorldDefault;
    BodyId ignoreBody;
    const QueryExclusion* exclusion = nullptr;
};

/// A ray from `origin` along `direction` (any non-zero length; normalised by the query) for `maxDistance`
/// metres. An infinite distance is clamped to PhysicsWorld::kMaxQueryDistance.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float maxDistance = std::numeric_limits<float>::infinity();
};

/// A sphere of a batched overlap query.
struct SphereQuery {
    glm::vec3 center{0.0f};
    float radius = 0.0f;
};

/// The results of one query of a batch: `out[first, first + count)`.
struct BatchRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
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
