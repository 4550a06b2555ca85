/*
 * Drives a character motor from the stick and keys, one frame at a time. Initialize finds the
 * motor, which it requires, and the look controller, which it can do without. InputUpdate then
 * smooths the stick, turns it into body axes relative to the gimbal or camera, and uses that same
 * vector for both the movement and the leg turn. The smoothed stick is carried from frame to frame
 * in lastMovementInputs.
 */
#include "mechs/control/RigidbodyCharacterInput.h"

#include <algorithm>

#include "combat/Vehicle.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/input/InputService.h"
#include "engine/input/InputState.h"
#include "engine/render/scene/Camera.h"
#include "mechs/GimbalController.h"
#include "mechs/GimballedVehicleController.h"
#include "mechs/RigidbodyCharacterController.h"
#include "mechs/control/MechInputParts.h"
#include "mechs/control/PlayerMechSteps.h"

namespace Halden::Skirmish {

bool RigidbodyCharacterInput::Initialize(Vehicle* vehicle) {
    if (!VehicleInput::Initialize(vehicle)) return false;
    const engine::Node& root = *vehicle->node();
    m_RigidbodyCharacterController = engine::Ref<RigidbodyCharacterController>(
        root.getComponentInChildren<RigidbodyCharacterController>(true));
    lookController = engine::Ref<GimballedVehicleController>(
        root.getComponentInChildren<GimballedVehicleController>(true));
    return static_cast<bool>(m_RigidbodyCharacterController);
}

// Prefers the gimbal's horizontal pivot, then the main camera. With neither it returns null, and
// InputUpdate falls back to the motor's own node, so the stick then acts directly in body axes.
const engine::Node* RigidbodyCharacterInput::movementReference() const {
    if (lookController) {
        const GimbalController* gimbal = lookController->GimbalControllerRef();
        if (gimbal && gimbal->horizontalPivot) return gimbal->horizontalPivot.get();
    }
    const engine::render::Camera* camera = engine::render::Camera::main();
    return camera ? camera->node() : nullptr;
}

void RigidbodyCharacterInput::InputUpdate() {
    RigidbodyCharacterController* motor = m_RigidbodyCharacterController.get();
    if (!motor) return;
    const engine::input::InputState& in = engine::input::inputState();
    const glm::vec3 stick = LimitToUnitLength(glm::vec3(in.axis("Horizontal"), 0.0f, in.axis("Vertical")));
    // The new stick's weight is 1 / (smoothing + 1): 0 follows the stick at once, while 3 gives
    // 0.25, so a full push from rest reads 0.25, then 0.4375. The step is per call, not scaled by
    // frame time.
    const glm::vec3 move =
        glm::mix(lastMovementInputs, stick, 1.0f / (std::max(movementSmoothing, 0.0f) + 1.0f));
    lastMovementInputs = move;
    // Tested on the smoothed stick, so reversing can outlast the release of the stick by some
    // frames.
    const bool backwards = move.z < -kStickThreshold;
    motor->SetReversing(backwards);
    const engine::Node* reference = movementReference();
    const glm::vec3 local = MovementRelativeTo(move, reference ? *reference : *motor->node(), *motor->node());
    motor->SetMovementInputs(local);
    ApplyJumpButton(*motor, true);
    motor->SetRunning(in.held(engine::input::KeyCode::LeftShift));
    motor->SetRotationInputs(LegTurnTowards(local, glm::length(move), backwards));
}

void RigidbodyCharacterInput::DisableInput() {
    VehicleInput::DisableInput();
    if (m_RigidbodyCharacterController) ReleaseMech(*m_RigidbodyCharacterController);
}

void RigidbodyCharacterInput::describe(engine::Schema<RigidbodyCharacterInput>& s) {
    using C = RigidbodyCharacterInput;
    s.base<VehicleInput>()
        .field("m_RigidbodyCharacterController", &C::m_RigidbodyCharacterController)
        .field("lookController", &C::lookController)
        .field("movementSmoothing", &C::movementSmoothing)
        .operation("SetMovementSmoothing", &C::SetMovementSmoothing);
}

}  // namespace Halden::Skirmish
