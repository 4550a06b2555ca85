#pragma once

#include "engine/core/Ref.h"
#include "mechs/control/LookSmoothing.h"
#include "mechs/control/MechInput.h"

namespace Halden::Skirmish {

class MechController;

/// The phone scheme: the stick moves the mech relative to where the torso aims and the legs turn
/// towards the movement; dragging (or the mouse, or the right stick) aims the torso; the jump key
/// jumps on the ground and fires the jetpack in the air.
class MechInputSimple : public MechInput, public LookSmoothing {
public:
    static constexpr float kBrowserLookRotationSpeed = 250.0f;

    engine::Ref<MechController> mechController;
    float lookRotationSpeed = 60.0f;
    bool invertMouseVertical = false;
    float lookLerp = 0.5f;
    float lastMouseX = 0.0f;
    float lastMouseY = 0.0f;
    glm::vec3 lastMovementInputs{0.0f};

    float LookRotationSpeed() const { return lookRotationSpeed; }
    void SetLookRotationSpeed(float speed) { lookRotationSpeed = speed; }
    bool InvertMouseVertical() const { return invertMouseVertical; }
    void SetInvertMouseVertical(bool invert) { invertMouseVertical = invert; }

    void onCreate() override;
    void onStart() override;
    bool Initialize(Vehicle* vehicle) override;
    void InputUpdate() override;
    /// Also lets go of the mech's movement, turn and look.
    void DisableInput() override;

    static void describe(engine::Schema<MechInputSimple>& s);
};

}  // namespace Halden::Skirmish
