#pragma once
// The motor's ground queries: a sphere sweep and a ray cast straight down that skip the mech's own
// body (the physics queries pass over it, so its colliders are never even tested).

#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Layers.h"
#include "engine/physics/scene/RaycastHit.h"

namespace engine {
class Rigidbody;
}

namespace Halden::Skirmish {

class GroundProbe {
public:
    /// Nearest hit of a sphere of `radius` swept from `origin` along `direction` for `distance`,
    /// ignoring triggers and the colliders of `self`. Colliders the sphere already overlaps at
    /// its start are not ground: a wall beside the mech must not lift it up.
    bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float distance,
                    engine::physics::LayerMask mask, const engine::Rigidbody* self, engine::RaycastHit& hit);
    /// The nearest hit of a ray, ignoring triggers and the colliders of `self`.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float distance,
                 engine::physics::LayerMask mask, const engine::Rigidbody* self, engine::RaycastHit& hit);

private:
    std::vector<engine::RaycastHit> hits_;  ///< the sweep's hits, reused: no allocation once grown
};

}  // namespace Halden::Skirmish
