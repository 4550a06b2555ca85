#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Event.h"
#include "mechs/RigidbodyCharacterController.h"
#include "mechs/TransformFollower.h"

namespace Halden::Skirmish {

class GimbalController;

/// The character motor with an aiming gimbal: look input turns the torso (horizontal pivot) and
/// the arms (vertical pivot). With preserveLookDirection the torso keeps its world heading while
/// the legs turn under it; followers copy the gimbal's rotation onto other parts of the model.
class MechController : public RigidbodyCharacterController {
public:
    bool lookControllerEnabled = true;
    engine::Ref<GimbalController> lookController;
    bool preserveLookDirection = true;
    std::vector<TransformFollower> followers;
    glm::quat lookRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Event<> onLateUpdateComplete;
    glm::vec3 lookRotationAmounts{0.0f};
    float lookSpeed = 60.0f;
    engine::Event<> onLookControllerUpdated;

    void SetPreserveLookDirection(bool preserve) { preserveLookDirection = preserve; }

    /// The motor's start-up; the pointer cursor is locked and hidden by the touch controls.
    void onCreate() override;
    void physicsStep() override;
    void afterUpdate() override;
    /// Re-applies the stored look heading and moves the followers after the world has stepped.
    void afterPhysicsStep() override;

    /// Look rate for the coming physics steps: x right, y up, in units of `lookSpeed`.
    void LookRotationAmounts(glm::vec3 amounts) { lookRotationAmounts = amounts; }
    /// Turns the torso now by `degrees` (x right, y up), within the gimbal's limits: the
    /// player's aim, already worked out for this frame. Nothing while the look is switched off.
    void AddLookRotation(glm::vec2 degrees);
    /// Whether the look was turned by AddLookRotation this frame, or a look rate is set.
    bool HasLookInput() const;
    /// One tracking step of the gimbal towards `position`.
    void LookAtPosition(glm::vec3 position);
    /// Horizontal pivot world rotation = lookRotation; raises onLookControllerUpdated. The first
    /// call takes lookRotation from the torso as placed, so a mech faces its spawn heading.
    void ResetLook();
    /// lookRotation = horizontal pivot world rotation.
    void UpdateLook();
    void UpdateFollowers();
    /// Logs the torso's and the legs' world headings and the aim's pitch (for QA scripts).
    void LogLook();

    static void describe(engine::Schema<MechController>& s);

private:
    bool lookHeld_ = false;
    bool lookTurnedThisFrame_ = false;
};

}  // namespace Halden::Skirmish
