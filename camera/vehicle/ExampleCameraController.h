#pragma once

#include <vector>

#include "camera/vehicle/VehicleCameraController.h"
#include "engine/physics/scene/RaycastHit.h"

namespace Halden::Skirmish {

/// Follows the current anchor like the plain follow controller, but keeps the camera out of
/// walls: a thin sphere is cast from the target's look point towards the anchor, and the first
/// solid hit that is not the target's own body becomes the place to follow instead.
class ExampleCameraController : public VehicleCameraController {
public:
    /// Radius of the obstruction probe.
    static constexpr float kProbeRadius = 0.1f;

    void CameraControllerPhysicsStep() override;
    /// Where the camera should go for the anchor at `anchorPosition`.
    glm::vec3 DesiredPosition(const glm::vec3& anchorPosition);

    static void describe(engine::Schema<ExampleCameraController>& s);

private:
    std::vector<engine::RaycastHit> hits_;  ///< reused each step
};

}  // namespace Halden::Skirmish
