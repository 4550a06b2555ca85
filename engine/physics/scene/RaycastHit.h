#pragma once
// A collider found by a ray cast or a sphere cast of the physics service.

#include <glm/glm.hpp>

#include "engine/physics/QueryTypes.h"

namespace engine {

class Collider;
class Node;
class Rigidbody;

/// Whether a query reports trigger colliders: UseWorldDefault follows the settings'
/// `queriesHitTriggers` (true unless changed).
using QueryTriggerInteraction = physics::TriggerInteraction;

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
