#pragma once
// Static front over the current physics service, in the spelling game code uses:
//   RaycastHit hit;
//   if (Physics::Raycast(origin, forward, 1000.0f, hit, aimMask, QueryTriggerInteraction::Ignore)) ...
// With no service every query finds nothing (an error is logged once).

#include <cstddef>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Layers.h"
#include "engine/physics/scene/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
public:
    static constexpr physics::LayerMask kDefaultRaycastLayers = physics::kDefaultQueryMask;
    static constexpr physics::LayerMask kAllLayers = physics::kAllLayers;
    static constexpr int kIgnoreRaycastLayer = physics::kIgnoreRaycastLayer;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// See PhysicsService::raycast.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit, physics::LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseWorldDefault);
    /// Whether anything is hit, without the hit.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        physics::LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseWorldDefault);
    /// Every collider along the ray, nearest first.
    static std::size_t RaycastAll(
        const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::vector<RaycastHit>& out,
        physics::LayerMask mask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseWorldDefault);
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           float maxDistance, RaycastHit& hit,
                           physics::LayerMask mask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseWorldDefault);
    /// Every collider the swept sphere meets, nearest first.
    static std::size_t SphereCastAll(
        const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
        std::vector<RaycastHit>& out, physics::LayerMask mask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseWorldDefault);
    static std::size_t OverlapSphere(
        const glm::vec3& center, float radius, std::vector<Collider*>& out,
        physics::LayerMask mask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseWorldDefault);

    /// The world's gravity; zero with no service.
    static glm::vec3 gravity();
    static void setGravity(const glm::vec3& gravity);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static void SyncTransforms();
};

}  // namespace engine
