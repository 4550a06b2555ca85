#pragma once

#include <vector>

#include "camera/vehicle/VehicleCameraController.h"
#include "engine/physics/scene/RaycastHit.h"
#include "mechs/control/CustomInput.h"

namespace Halden::Skirmish {

/// Follows the current anchor like the plain follow controller, over the vehicle's shoulder when
/// asked, and keeps the camera out of walls: a thin sphere is cast from the target's look point
/// towards the place to follow, and the first solid hit that is not the target's own body
/// becomes the place to follow instead.
///
/// Over the shoulder, the camera stands `shoulderOffset` to the side of the anchor (right or left,
/// switchable), and further out when needed so that the crosshair's ray (straight ahead from the
/// camera) meets something other than the own vehicle: the robot never hides what it aims at.
class ExampleCameraController : public VehicleCameraController {
public:
    /// Radius of the obstruction probe.
    static constexpr float kProbeRadius = 0.1f;
    /// How far out the camera moves at a time while the own vehicle still covers the crosshair.
    static constexpr float kShoulderStep = 0.25f;

    /// Metres to the side of the anchor; 0 follows the anchor itself.
    float shoulderOffset = 1.4f;
    /// The furthest the camera moves out to clear the crosshair.
    float maxShoulderOffset = 4.0f;
    /// +1: over the right shoulder; -1: over the left.
    float shoulderSide = 1.0f;
    /// How far ahead the crosshair's ray must be clear of the own vehicle.
    float aimClearDistance = 80.0f;
    /// Either one switches the shoulder (key V, the controller's X button).
    CustomInput switchShoulderInput{"Camera Controls", "Switch shoulder.", engine::input::KeyCode::V};
    CustomInput switchShoulderButton{"Camera Controls", "Switch shoulder (controller).",
                                     engine::input::KeyCode::GamepadX};

    void CameraControllerPhysicsStep() override;
    /// Reads the shoulder switch.
    void CameraControllerFrameStep() override;
    /// Where the camera should go for the anchor at `anchorPosition`.
    glm::vec3 DesiredPosition(const glm::vec3& anchorPosition);
    /// The anchor's position moved over the chosen shoulder, out until the crosshair's ray is clear
    /// of the own vehicle (or the furthest offset is reached).
    glm::vec3 ShoulderPosition(const engine::Node& anchor);
    /// Over the other shoulder.
    void SwitchShoulder() { shoulderSide = shoulderSide < 0.0f ? 1.0f : -1.0f; }
    /// Whether the ray from `from` along `direction` meets the own vehicle before anything else.
    bool AimRayMeetsOwnVehicle(const glm::vec3& from, const glm::vec3& direction);

    static void describe(engine::Schema<ExampleCameraController>& s);

private:
    std::vector<engine::RaycastHit> hits_;  ///< reused each step
};

}  // namespace Halden::Skirmish
