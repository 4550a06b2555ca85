#pragma once

#include <glm/glm.hpp>

#include "mechs/control/VehicleInput.h"

namespace Halden::Skirmish {

/// Fields shared by the mech control schemes and the mech AI.
class MechInput : public VehicleInput {
public:
    float maxMovementInput = 0.0f;
    glm::vec3 rotationInputValues{0.0f};
    glm::vec3 movementInputValues{0.0f};

    void SetMaxMovementInput(float value) { maxMovementInput = value; }
    const glm::vec3& RotationInputValues() const { return rotationInputValues; }

    static void describe(engine::Schema<MechInput>& s);
};

}  // namespace Halden::Skirmish
