/*
 * Turns the torso gimbal on top of the character motor and holds its world heading while the body
 * turns beneath it. With preserveLookDirection on, a look rotation is a cycle: ResetLook puts the
 * pivot on lookRotation, the gimbal rotates, and UpdateLook stores the result. The heading is put
 * back after the physics step and again in the late update, each time before the followers copy
 * it.
 */
#include "mechs/MechController.h"

#include <cmath>

#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputService.h"
#include "mechs/GimbalController.h"

namespace Halden::Skirmish {

void MechController::onCreate() {
    RigidbodyCharacterController::onCreate();
    if (auto* input = runtime()->service<engine::input::InputService>()) {
        input->system().setCursorLocked(true);
        input->system().setCursorVisible(false);
    }
}

void MechController::physicsStep() {
    RigidbodyCharacterController::physicsStep();
    if (!lookControllerEnabled || !lookController) return;
    if (preserveLookDirection) ResetLook();
    const float step = engine::Time::fixedDeltaTime() * lookSpeed;
    // A rate scaled to the step: with lookSpeed 60 and a 0.02 s step, an amount of 1 turns 1.2
    // degrees. The y amount points up and is negated for the gimbal's pitch.
    lookController->Rotate(lookRotationAmounts.x * step, -(lookRotationAmounts.y * step));
    if (preserveLookDirection) {
        // The new heading must be stored before ResetLook runs again, or that call would undo the
        // rotation just made.
        UpdateLook();
        ResetLook();
    }
}

void MechController::afterPhysicsStep() {
    if (preserveLookDirection) {
        ResetLook();
    } else {
        // ResetLook raises this event itself, so it is raised here only when the heading is not
        // preserved.
        onLookControllerUpdated.invoke();
    }
    UpdateFollowers();
}

void MechController::afterUpdate() {
    if (preserveLookDirection) ResetLook();
    UpdateFollowers();
    onLateUpdateComplete.invoke();
    // Cleared last, so HasLookInput still reports this frame's turn to listeners of
    // onLateUpdateComplete.
    lookTurnedThisFrame_ = false;
}

void MechController::AddLookRotation(glm::vec2 degrees) {
    if (degrees == glm::vec2(0.0f) || !lookControllerEnabled || !lookController) return;
    lookTurnedThisFrame_ = true;
    if (preserveLookDirection) ResetLook();
    lookController->Rotate(degrees.x, -degrees.y);
    if (preserveLookDirection) {
        UpdateLook();
        ResetLook();
    }
}

bool MechController::HasLookInput() const {
    return lookTurnedThisFrame_ || lookRotationAmounts.x != 0.0f || lookRotationAmounts.y != 0.0f;
}

void MechController::LookAtPosition(glm::vec3 position) {
    if (!lookController) return;
    float ignored = 0.0f;
    lookController->TrackPosition(position, ignored, false);
    // Stores the tracked heading; otherwise the next ResetLook would swing the torso back to the
    // old one.
    if (preserveLookDirection) UpdateLook();
}

void MechController::ResetLook() {
    if (lookController && lookController->horizontalPivot) {
        // Until the torso's heading has been taken once, it is the one the mech was placed with.
        if (!lookHeld_) UpdateLook();
        lookController->horizontalPivot->setRotation(lookRotation);
    }
    onLookControllerUpdated.invoke();
}

void MechController::UpdateLook() {
    if (lookController && lookController->horizontalPivot) {
        lookRotation = lookController->horizontalPivot->rotation();
        lookHeld_ = true;
    }
}

void MechController::UpdateFollowers() {
    for (const TransformFollower& f : followers)
        f.apply(false);
}

void MechController::LogLook() {
    const auto heading = [](const engine::Node& n) {
        const glm::vec3 f = n.forward();
        // Measured from +z towards +x: a forward of (1, 0, 0) gives 90 degrees and (0, 0, -1)
        // gives 180.
        return glm::degrees(std::atan2(f.x, f.z));
    };
    const GimbalController* gimbal = lookController.get();
    const engine::Node* torso = gimbal ? gimbal->HorizontalPivot() : nullptr;
    engine::log::info("{}: torso heading {:.2f}, aim pitch {:.2f}, legs heading {:.2f}", node()->path(),
                      torso ? heading(*torso) : 0.0f, gimbal ? gimbal->VerticalAngle() : 0.0f,
                      heading(*node()));
}

void MechController::describe(engine::Schema<MechController>& s) {
    using C = MechController;
    s.base<RigidbodyCharacterController>()
        .field("lookControllerEnabled", &C::lookControllerEnabled)
        .field("lookController", &C::lookController)
        .field("preserveLookDirection", &C::preserveLookDirection)
        .field("followers", &C::followers)
        .field("lookRotation", &C::lookRotation)
        .event("onLateUpdateComplete", &C::onLateUpdateComplete)
        .field("lookRotationAmounts", &C::lookRotationAmounts)
        .field("lookSpeed", &C::lookSpeed)
        .event("onLookControllerUpdated", &C::onLookControllerUpdated)
        .operation("LookAtPosition", &C::LookAtPosition)
        .operation("ResetLook", &C::ResetLook)
        .operation("UpdateLook", &C::UpdateLook)
        .operation("LogLook", &C::LogLook)
        .operation("SetPreserveLookDirection", &C::SetPreserveLookDirection);
}

}  // namespace Halden::Skirmish
