#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::CameraSystem {

class CameraView;

/// An anchor below a camera target: where the camera sits and looks for one view.
class CameraViewTarget : public engine::Component {
public:
    int sortingIndex = 0;
    CameraView* cameraView = nullptr;
    /// The camera rig becomes a child of this anchor while it is current.
    bool parentCameraOnSelected = false;
    bool lockPosition = false;
    bool lockRotation = false;
    bool lockCameraForwardVector = true;
    float spinOffsetCoefficient = 1.0f;
    /// Fraction of the remaining distance closed per physics step.
    float positionFollowStrength = 0.4f;
    /// Fraction of the remaining rotation closed per physics step.
    float rotationFollowStrength = 0.08f;
    engine::Event<> onSelected;

    CameraView* View() const { return cameraView; }

    static void describe(engine::Schema<CameraViewTarget>& s);
};

}  // namespace Halden::CameraSystem
