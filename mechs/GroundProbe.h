#pragma once
// The motor's ground queries: a sphere sweep and a ray cast straight down that skip the mech's own
// body. Today's queries report every collider, so the own body's hits are filtered here; this is the
// one place to switch to queries that exclude a body.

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
    /// The same for a ray.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float distance,
                 engine::physics::LayerMask mask, const engine::Rigidbody* self, engine::RaycastHit& hit);

private:
    /// The nearest entry of hits_ not belonging to `self` (and, with `skipStartOverlaps`, not at
    /// distance 0).
    bool nearestOther(const engine::Rigidbody* self, bool skipStartOverlaps, engine::RaycastHit& hit) const;

    std::vector<engine::RaycastHit> hits_;  ///< reused by every query: no allocation once grown
};

}  // namespace Halden::Skirmish
