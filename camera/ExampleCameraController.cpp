/*
 * Eases the camera rig towards the current anchor's world pose, one fraction per physics step. The
 * step itself is static and takes its pose and strengths as arguments, so it works without a
 * controller.
 */
#include "camera/ExampleCameraController.h"

#include "camera/CameraEntity.h"
#include "camera/CameraViewTarget.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::CameraSystem {

void ExampleCameraController::followStep(engine::Node& rig, const glm::vec3& position,
                                         const glm::quat& rotation, float positionStrength,
                                         float rotationStrength) {
    // With strength 0.4, a gap of 10 shrinks to 6, then 3.6. Strength 0 holds the rig still and 1
    // snaps it to the target.
    const glm::vec3 p = (1.0f - positionStrength) * rig.position() + positionStrength * position;
    const glm::quat r = glm::slerp(rig.rotation(), rotation, rotationStrength);
    rig.setPositionAndRotation(p, r);
}

void ExampleCameraController::CameraControllerPhysicsStep() {
    CameraViewTarget* anchor = cameraEntity->CurrentViewTarget();
    if (!anchor || !rig()) return;
    const engine::Node& a = *anchor->node();
    followStep(*rig(), a.position(), a.rotation(), anchor->positionFollowStrength,
               anchor->rotationFollowStrength);
}

void ExampleCameraController::describe(engine::Schema<ExampleCameraController>& s) {
    s.base<CameraController>();
}

}  // namespace Halden::CameraSystem
