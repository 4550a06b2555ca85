#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "camera/CameraController.h"

namespace Halden::CameraSystem {

/// Follows the current anchor: each physics step the rig closes the anchor's follow-strength
/// fraction of the remaining distance and rotation.
class ExampleCameraController : public CameraController {
public:
    void CameraControllerPhysicsStep() override;

    /// One follow step from the rig's pose towards `position` and `rotation`.
    static void followStep(engine::Node& rig, const glm::vec3& position, const glm::quat& rotation,
                           float positionStrength, float rotationStrength);

    static void describe(engine::Schema<ExampleCameraController>& s);
};

}  // namespace Halden::CameraSystem
