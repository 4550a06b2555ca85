/*
 * Places the camera rig beside the vehicle and in front of obstructions. Each physics step picks a
 * shoulder position from the current anchor, shortens it to the first obstacle seen from the look
 * point, eases the rig there, and then corrects the rig if it is still beyond the obstacle. The
 * frame step only flips the side, which the next physics step picks up. Both kinds of cast share
 * one hit buffer, so the results of one must be finished with before the next begins.
 */
#include "camera/vehicle/ExampleCameraController.h"

#include "camera/CameraEntity.h"
#include "camera/CameraTarget.h"
#include "camera/CameraViewTarget.h"
#include "camera/ExampleCameraController.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/Physics.h"
#include "engine/physics/scene/Rigidbody.h"

namespace Halden::Skirmish {

glm::vec3 ExampleCameraController::DesiredPosition(const glm::vec3& anchorPosition) {
    CameraSystem::CameraTarget* target = cameraEntity->GetCameraTarget();
    const glm::vec3 from = target->LookTarget()->position();
    const glm::vec3 offset = anchorPosition - from;
    const float distance = glm::length(offset);
    // Avoids dividing by a length near zero when the anchor sits on the look point; there is
    // nothing to probe between them.
    if (distance < 1e-5f) return anchorPosition;

    hits_.clear();
    engine::Physics::SphereCastAll(from, kProbeRadius, offset / distance, distance, hits_);
    const engine::Rigidbody* ownBody = target->node()->getComponentInParent<engine::Rigidbody>();
    for (const engine::RaycastHit& hit : hits_) {
        if (!hit.collider || hit.collider->isTrigger()) continue;
        // The ownBody check matters: for a target without a body, a plain comparison would also
        // match colliders that have no body, such as static walls, and skip them.
        if (ownBody && hit.rigidbody == ownBody) continue;
        return hit.point;
    }
    // Returned unaltered, because CameraControllerPhysicsStep compares for exact equality to tell
    // whether something was in the way.
    return anchorPosition;
}

bool ExampleCameraController::AimRayMeetsOwnVehicle(const glm::vec3& from, const glm::vec3& direction) {
    // Comparing against the topmost node covers colliders anywhere in the vehicle's hierarchy.
    const engine::Node* own = cameraEntity->GetCameraTarget()->node()->topmost();
    hits_.clear();
    // Trigger volumes count when they are the own vehicle's: its armour's hit boxes are triggers,
    // and the crosshair's aim ray meets them.
    engine::Physics::RaycastAll(from, direction, aimClearDistance, hits_,
                                engine::Physics::kDefaultRaycastLayers,
                                engine::QueryTriggerInteraction::Collide);
    for (const engine::RaycastHit& hit : hits_) {
        if (!hit.collider) continue;
        const engine::Node* n = hit.collider->node();
        if (n == own || n->isDescendantOf(*own)) return true;
        // Other objects' triggers are passed over, but their first solid collider ends the search.
        // This and the loop in DesiredPosition rely on hits being ordered nearest first.
        if (!hit.collider->isTrigger()) return false;
    }
    return false;
}

glm::vec3 ExampleCameraController::ShoulderPosition(const engine::Node& anchor) {
    if (shoulderOffset <= 0.0f) return anchor.position();
    const glm::vec3 side = anchor.right() * shoulderSide;
    const glm::vec3 ahead = anchor.forward();
    glm::vec3 p = anchor.position() + side * shoulderOffset;
    // With the defaults the offsets tried are 1.4, 1.65 and so on up to 3.9, at most eleven rays.
    // If none is clear, the last one tried is kept; if shoulderOffset exceeds the maximum, the
    // loop is skipped and shoulderOffset stands.
    for (float offset = shoulderOffset; offset <= maxShoulderOffset; offset += kShoulderStep) {
        p = anchor.position() + side * offset;
        if (!AimRayMeetsOwnVehicle(p, ahead)) break;
    }
    return p;
}

void ExampleCameraController::CameraControllerPhysicsStep() {
    CameraSystem::CameraViewTarget* anchor = cameraEntity->CurrentViewTarget();
    if (!anchor || !rig()) return;
    const engine::Node& a = *anchor->node();
    const glm::vec3 place = ShoulderPosition(a);
    const glm::vec3 desired = DesiredPosition(place);
    CameraSystem::ExampleCameraController::followStep(
        *rig(), desired, a.rotation(), anchor->positionFollowStrength, anchor->rotationFollowStrength);
    // Easing towards a wall's hit point would leave the camera inside or behind the wall for
    // several steps; once something stands between the target and the camera, the camera comes
    // in front of it at once.
    if (desired == place) return;
    const glm::vec3 from = cameraEntity->GetCameraTarget()->LookTarget()->position();
    // Only a rig further out than the obstacle is moved. With a hit 2 m from the look point, a rig
    // at 5 m jumps to the hit, while one at 1.5 m keeps its eased position.
    if (glm::length(rig()->position() - from) > glm::length(desired - from)) rig()->setPosition(desired);
}

void ExampleCameraController::CameraControllerFrameStep() {
    // Pressing both inputs in the same frame switches once, not there and back.
    if (switchShoulderInput.Down() || switchShoulderButton.Down()) SwitchShoulder();
}

void ExampleCameraController::describe(engine::Schema<ExampleCameraController>& s) {
    s.base<VehicleCameraController>()
        .field("shoulderOffset", &ExampleCameraController::shoulderOffset)
        .field("maxShoulderOffset", &ExampleCameraController::maxShoulderOffset)
        .field("shoulderSide", &ExampleCameraController::shoulderSide)
        .field("aimClearDistance", &ExampleCameraController::aimClearDistance)
        .field("switchShoulderInput", &ExampleCameraController::switchShoulderInput)
        .field("switchShoulderButton", &ExampleCameraController::switchShoulderButton)
        .operation("SwitchShoulder", &ExampleCameraController::SwitchShoulder);
}

}  // namespace Halden::Skirmish
