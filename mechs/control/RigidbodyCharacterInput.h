#pragma once

#include "engine/core/Ref.h"
#include "mechs/control/VehicleInput.h"

#include <glm/glm.hpp>

namespace Halden::Skirmish {

class RigidbodyCharacterController;
class GimballedVehicleController;

/// Player input for a plain character motor: the stick moves it relative to its gimbal (or to
/// the main camera without one), the legs turn towards the movement, and the jump key jumps or
/// fires the jetpack.
class RigidbodyCharacterInput : public VehicleInput {
public:
    engine::Ref<RigidbodyCharacterController> m_RigidbodyCharacterController;
    engine::Ref<GimballedVehicleController> lookController;
    float movementSmoothing = 0.0f;
    glm::vec3 lastMovementInputs{0.0f};

    void SetMovementSmoothing(float value) { movementSmoothing = value < 0.0f ? 0.0f : value; }

    bool Initialize(Vehicle* vehicle) override;
    void InputUpdate() override;
    void DisableInput() override;

    static void describe(engine::Schema<RigidbodyCharacterInput>& s);

private:
    const engine::Node* movementReference() const;
};

}  // namespace Halden::Skirmish
