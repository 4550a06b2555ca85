/*
 * Exposes an anchor's settings and its selection event to the content schema. The class only holds
 * data: CameraTarget orders anchors by sortingIndex, the view parenters read cameraView, and
 * ExampleCameraController reads the two follow strengths, so a changed default alters behaviour
 * over there.
 */
#include "camera/CameraViewTarget.h"

#include "camera/CameraView.h"
#include "engine/content/Schema.h"

namespace Halden::CameraSystem {

void CameraViewTarget::describe(engine::Schema<CameraViewTarget>& s) {
    s.field("sortingIndex", &CameraViewTarget::sortingIndex)
        .field("cameraView", &CameraViewTarget::cameraView)
        .field("parentCameraOnSelected", &CameraViewTarget::parentCameraOnSelected)
        .field("lockPosition", &CameraViewTarget::lockPosition)
        .field("lockRotation", &CameraViewTarget::lockRotation)
        .field("lockCameraForwardVector", &CameraViewTarget::lockCameraForwardVector)
        .field("spinOffsetCoefficient", &CameraViewTarget::spinOffsetCoefficient)
        .field("positionFollowStrength", &CameraViewTarget::positionFollowStrength)
        .field("rotationFollowStrength", &CameraViewTarget::rotationFollowStrength)
        .event("onSelected", &CameraViewTarget::onSelected);
}

}  // namespace Halden::CameraSystem
