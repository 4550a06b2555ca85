#include "radar/LineOfSight.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/physics/scene/Physics.h"
#include "engine/physics/scene/Rigidbody.h"

namespace Halden::Skirmish::Radar {

bool lineOfSightClear(const glm::vec3& origin, const glm::vec3& aimPoint, float range,
                      engine::physics::LayerMask mask, const engine::Rigidbody* ownBody,
                      const engine::Node* targetRoot, std::vector<engine::RaycastHit>& hits) {
    const glm::vec3 toTarget = aimPoint - origin;
    const float length = glm::length(toTarget);
    if (length <= 1e-6f) return true;
    engine::Physics::RaycastAll(origin, toTarget / length, range, hits, mask,
                                engine::QueryTriggerInteraction::Ignore);
    std::sort(hits.begin(), hits.end(), [](const engine::RaycastHit& a, const engine::RaycastHit& b) {
        return a.distance < b.distance;
    });
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.rigidbody) return false;
        if (hit.rigidbody->node() == targetRoot) return true;
        if (hit.rigidbody == ownBody) continue;
        return false;
    }
    return true;
}

}  // namespace Halden::Skirmish::Radar
