#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "camera/ICameraEntityUser.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::CameraSystem {
class CameraViewTarget;
}

namespace Halden::Skirmish {
class GimbalController;
class GimballedVehicleController;
class MechController;
namespace Radar {
class TargetSelector;
}
}  // namespace Halden::Skirmish

namespace Halden::Skirmish::Mechs {

/// Locks a mech's torso gimbal onto the selected target after each after-frame step of its
/// gimbal driver, so that the current camera view (not just the pivot) points at the target.
/// It acts only on a target inside its cone in front of the guns, and the player's own aim
/// always wins: while the player aims, and for `playerAimHoldTime` after, it leaves the torso be.
///
/// The driver is a gimballed vehicle controller or, on a walking mech, the mech controller
/// whose look gimbal is the torso. The camera views it follows are those below the driver's
/// object.
class GimballedVehicleAutoAim : public engine::Component, public CameraSystem::ICameraEntityUser {
public:
    engine::Ref<GimballedVehicleController> gimballedVehicleController;
    engine::Ref<MechController> mechController;
    engine::Ref<Radar::TargetSelector> targetSelector;
    bool autoAimEnabled = true;
    /// The current camera view's position relative to the vertical pivot, in its local axes.
    glm::vec3 offset{0.0f};
    /// Extra world-space offset added to the aim point.
    glm::vec3 tempOffset{0.0f};
    /// Half-angle of the cone, about the guns' pivot's forward axis, that a target must be in.
    float autoAimAngle = 30.0f;
    /// Seconds after the player's last aim input before the torso is locked on again.
    float playerAimHoldTime = 1.0f;

    bool AutoAimEnabled() const { return autoAimEnabled; }

    /// Authoring defaults: the drivers on the same object, the first selector below it.
    void reset() override;
    /// Follows the camera views and the driver's after-frame step.
    void onCreate() override;
    void onDestroy() override;
    virtual void EnableAutoAim();
    virtual void DisableAutoAim();
    virtual void OnCameraTargetChanged(CameraSystem::CameraViewTarget* view);
    /// Takes the view the camera already shows when it starts following.
    void SetCameraEntity(CameraSystem::CameraEntity* entity) override;
    void Aim();

    static void describe(engine::Schema<GimballedVehicleAutoAim>& s);

private:
    GimbalController* gimbal() const;
    engine::Node* driverNode() const;
    /// Whether the player turns the torso this frame.
    bool playerAiming() const;
    bool insideCone(const GimbalController& gimbal, glm::vec3 aimPoint) const;
    /// Keeps the tracked torso heading through the driver's next steps.
    void storeHeading();

    std::vector<engine::ScopedConnection> viewListeners_;
    std::vector<engine::Ref<CameraSystem::CameraViewTarget>> views_;
    double lastPlayerAimTime_ = -1e30;
};

}  // namespace Halden::Skirmish::Mechs
