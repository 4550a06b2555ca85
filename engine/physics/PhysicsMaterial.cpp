/*
 * Tests the fields in order and returns the message for the first bad one.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <cmath>

namespace engine::physics {

const char* materialProblem(const PhysicsMaterial& m) {
    // The negated comparison also catches NaN; isfinite then stops infinity.
    if (!(m.staticFriction >= 0.0f) || !std::isfinite(m.staticFriction)) {
        return "staticFriction must be >= 0 and finite";
    }
    if (!(m.dynamicFriction >= 0.0f) || !std::isfinite(m.dynamicFriction)) {
        return "dynamicFriction must be >= 0 and finite";
    }
    if (!(m.restitution >= 0.0f && m.restitution <= 1.0f)) return "restitution must be in 0..1";
    return "";
}

}  // namespace engine::physics
