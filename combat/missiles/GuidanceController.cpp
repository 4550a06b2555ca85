/*
 * Each frame turns the heading error to the target into steering through the PID controllers and
 * hands it to the engines along with full forward thrust. The engines clamp these inputs and
 * ignore them while their controls are disabled. Settings saved in onCreate are put back on every
 * enable, so each flight starts alike.
 */
#include "combat/missiles/GuidanceController.h"

#include "combat/missiles/Maneuvring.h"
#include "combat/missiles/VehicleEngines3D.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

void GuidanceController::reset() {
    engines = engine::Ref<VehicleEngines3D>(node()->getComponent<VehicleEngines3D>());
}

void GuidanceController::onCreate() {
    placedTargetPosition_ = targetPosition;
    placedController_ = steeringPIDController;
    placedGuidanceEnabled_ = guidanceEnabled;
}

void GuidanceController::onEnable() {
    targetPosition = placedTargetPosition_;
    // Copies the whole controller, so coefficients changed in flight are reverted along with the
    // accumulated integral.
    steeringPIDController = placedController_;
    guidanceEnabled = placedGuidanceEnabled_;
}

void GuidanceController::SetTargetPosition(const glm::vec3& newTargetPosition) {
    targetPosition = newTargetPosition;
}

void GuidanceController::update() {
    if (!engines) return;
    if (guidanceEnabled) {
        // The errors have to be written before the control values are read, or the missile would
        // steer by the previous frame's heading.
        Maneuvring::TurnToward(*node(), targetPosition, maxRotationAngles, steeringPIDController);
        engines->SetSteeringInputs(steeringPIDController.GetControlValues());
    } else {
        // The engines hold their last input, so without this zero the missile would go on turning
        // after guidance is switched off.
        engines->SetSteeringInputs(glm::vec3(0.0f));
    }
    engines->SetMovementInputs(glm::vec3(0.0f, 0.0f, 1.0f));
}

void GuidanceController::describe(engine::Schema<GuidanceController>& s) {
    s.field("targetPosition", &GuidanceController::targetPosition)
        .field("engines", &GuidanceController::engines)
        .field("maxRotationAngles", &GuidanceController::maxRotationAngles)
        .field("steeringPIDController", &GuidanceController::steeringPIDController)
        .field("guidanceEnabled", &GuidanceController::guidanceEnabled)
        .operation("SetTargetPosition", &GuidanceController::SetTargetPosition)
        .operation("SetGuidanceEnabled", &GuidanceController::SetGuidanceEnabled);
}

}  // namespace Halden::Skirmish
