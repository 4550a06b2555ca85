/*
 * Clamps positions to a box aligned with the node's own axes, and lists the box's fields for the
 * schema.
 */
#include "mechs/ai/CombatZone.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"

void CombatZoneBounds::describe(engine::Schema<CombatZoneBounds>& s) {
    s.field("center", &CombatZoneBounds::center);
    s.field("size", &CombatZoneBounds::size);
}

glm::vec3 CombatZone::ClampToBounds(const glm::vec3& position, const glm::vec3& /*referencePosition*/) const {
    const glm::vec3 extents = bounds.size * 0.5f;
    // Clamping in local space lets the box turn with the node. A size of 100 limits each axis to
    // -50..50.
    const glm::vec3 local = glm::clamp(node()->inverseTransformPoint(position), -extents, extents);
    return node()->transformPoint(local);
}

void CombatZone::describe(engine::Schema<CombatZone>& s) {
    s.field("bounds", &CombatZone::bounds);
}
