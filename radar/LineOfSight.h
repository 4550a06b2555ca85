#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Layers.h"
#include "engine/physics/scene/RaycastHit.h"

namespace engine {
class Node;
class Rigidbody;
}  // namespace engine

namespace Halden::Skirmish::Radar {

/// Whether nothing hides `targetRoot` from `origin`: one ray towards `aimPoint`, `range` long,
/// against `mask` (trigger volumes are not obstacles). Hits are walked nearest first: static
/// geometry blocks, the target's own body means visible, `ownBody` is looked through, and any
/// other body blocks. No blocking hit means visible. `hits` is the caller's reusable buffer.
bool lineOfSightClear(const glm::vec3& origin, const glm::vec3& aimPoint, float range,
                      engine::physics::LayerMask mask, const engine::Rigidbody* ownBody,
                      const engine::Node* targetRoot, std::vector<engine::RaycastHit>& hits);

}  // namespace Halden::Skirmish::Radar
