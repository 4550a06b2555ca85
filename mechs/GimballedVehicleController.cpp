/*
 * Turns a gimbal from rotation inputs or towards a point, and can hold the horizontal pivot's
 * world rotation while the vehicle turns beneath it. In that independent mode a physics step puts
 * the held rotation back, lets the input turn the pivot, then stores the result as the new held
 * rotation. The held value is put back again after the physics step and after the update, and the
 * followers are applied after that so they work from the restored pivot.
 */
#include "mechs/GimballedVehicleController.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "mechs/GimbalController.h"

namespace Halden::Skirmish {

void GimballedVehicleController::SetRotationInputs(float horizontalInput, float verticalInput) {
    horizontalRotationInput = horizontalInput;
    verticalRotationInput = verticalInput;
}

void GimballedVehicleController::physicsStep() {
    if (!gimbalController) return;
    // Restoring first makes the input turn from the held heading: held at 90 degrees of yaw, with
    // the body having carried the pivot to 95, a 2 degree input ends at 92.
    if (independentRotationEnabled) ImplementIndependentGimbalRotation();
    if (rotationInputEnabled) {
        // The input scales a speed in degrees per second: input 0.5 at speed 50 and a 0.02 s step
        // turns 0.5 degrees.
        const float step = engine::Time::fixedDeltaTime() * rotationSpeed;
        gimbalController->Rotate(horizontalRotationInput * step, verticalRotationInput * step);
    }
    onGimbalControllerUpdated.invoke();
    // Read after the event, so a turn of the pivot made by a listener is kept as well.
    if (independentRotationEnabled) UpdateIndependentGimbalRotation();
}

void GimballedVehicleController::afterPhysicsStep() {
    if (independentRotationEnabled) {
        // This call invokes the event itself, so either branch raises it once.
        ImplementIndependentGimbalRotation();
    } else {
        onGimbalControllerUpdated.invoke();
    }
    UpdateTransformFollowers();
}

void GimballedVehicleController::afterUpdate() {
    if (independentRotationEnabled) ImplementIndependentGimbalRotation();
    UpdateTransformFollowers();
    onLateUpdateComplete.invoke();
}

void GimballedVehicleController::TrackPosition(glm::vec3 targetPosition) {
    if (!gimbalController) return;
    float ignored = 0.0f;
    gimbalController->TrackPosition(targetPosition, ignored, false);
    // Otherwise the next restore would undo this tracking step.
    if (independentRotationEnabled) UpdateIndependentGimbalRotation();
}

void GimballedVehicleController::ImplementIndependentGimbalRotation() {
    if (gimbalController && gimbalController->horizontalPivot) {
        // Until the heading has been taken once, it is the one the vehicle was placed with.
        if (!headingHeld_) UpdateIndependentGimbalRotation();
        gimbalController->horizontalPivot->setRotation(independentHorizontalGimbalRotation);
    }
    onGimbalControllerUpdated.invoke();
}

void GimballedVehicleController::UpdateIndependentGimbalRotation() {
    if (gimbalController && gimbalController->horizontalPivot) {
        // The whole world rotation is held, tilt included, not yaw alone.
        independentHorizontalGimbalRotation = gimbalController->horizontalPivot->rotation();
        headingHeld_ = true;
    }
}

void GimballedVehicleController::UpdateTransformFollowers() {
    for (const TransformFollower& f : followers)
        f.apply(true);
}

void GimballedVehicleController::describe(engine::Schema<GimballedVehicleController>& s) {
    using C = GimballedVehicleController;
    s.field("gimbalController", &C::gimbalController)
        .field("independentRotationEnabled", &C::independentRotationEnabled)
        .field("independentHorizontalGimbalRotation", &C::independentHorizontalGimbalRotation)
        .field("horizontalRotationInput", &C::horizontalRotationInput)
        .field("verticalRotationInput", &C::verticalRotationInput)
        .field("rotationInputEnabled", &C::rotationInputEnabled)
        .field("rotationSpeed", &C::rotationSpeed)
        .field("followers", &C::followers)
        .event("onLateUpdateComplete", &C::onLateUpdateComplete)
        .event("onGimbalControllerUpdated", &C::onGimbalControllerUpdated)
        .operation("SetRotationInputEnabled", &C::SetRotationInputEnabled)
        .operation("TrackPosition", &C::TrackPosition)
        .operation("SetIndependentRotationEnabled", &C::SetIndependentRotationEnabled);
}

}  // namespace Halden::Skirmish
