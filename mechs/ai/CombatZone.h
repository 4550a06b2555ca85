#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

/// A box in this node's local space.
struct CombatZoneBounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{100.0f};

    static void describe(engine::Schema<CombatZoneBounds>& s);
};

/// The area an AI's combat moves are kept inside.
class CombatZone : public engine::Component {
public:
    CombatZoneBounds bounds;

    /// `position` with each local axis clamped to +- the bounds' extents about this node's
    /// origin (the centre offset is not applied; `referencePosition` is unused).
    glm::vec3 ClampToBounds(const glm::vec3& position, const glm::vec3& referencePosition) const;

    static void describe(engine::Schema<CombatZone>& s);
};
