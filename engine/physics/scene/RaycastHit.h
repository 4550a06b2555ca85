#pragma once
// A collider found by a ray cast or a sphere cast of the physics service.

#include <glm/glm.hpp>

#include "engine/physics/Layers.h"
#include "engine/physics/QueryTypes.h"

namespace engine {

class Collider;
class Node;
class Rigidbody;

/// Whether a query reports trigger colliders: UseWorldDefault follows the settings'
/// `queriesHitTriggers` (true unless changed).
using QueryTriggerInteraction = physics::TriggerInteraction;

/// What a query looks at beyond its shape: layers, triggers, and what it passes over.
struct QueryOptions {
    physics::LayerMask mask = physics::kDefaultQueryMask;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseWorldDefault;
    /// The colliders of this body are passed over (a shooter's own mech).
    const Rigidbody* ignoreBody = nullptr;
    /// Colliders on this node or below it are passed over.
    const Node* ignoreSubtree = nullptr;
};

/// A collider found by an overlap query, with its node and body at hand. Live when the query returns.
struct OverlapResult {
    Collider* collider = nullptr;
    /// The collider's own node.
    Node* node = nullptr;
    /// The body the collider belongs to; null for static geometry.
    Rigidbody* rigidbody = nullptr;
};

/// One hit. The pointers are live when the query returns; do not keep them across frames.
/// - point: where the ray meets the surface; for a sphere cast, where the moving sphere first touches.
/// - normal: unit surface normal there, facing the query.
/// - distance: along the query direction from its origin (for a sphere cast, how far the centre moved).
/// A sphere cast that starts overlapping a collider reports it at distance 0, with the normal opposite
/// to the cast direction and the collider's closest point to the start centre.
struct RaycastHit {
    Collider* collider = nullptr;
    /// The body the collider belongs to; null for static geometry.
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    /// The body's node when there is a body, else the collider's node.
    Node* node() const;
};

}  // namespace engine
