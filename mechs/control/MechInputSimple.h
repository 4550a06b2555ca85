#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "mechs/control/LookSmoothing.h"
#include "mechs/control/MechInput.h"

namespace Halden::Skirmish {

class MechController;

/// The phone scheme: the stick moves the mech relative to where the torso aims and the legs turn
/// towards the movement; dragging (or the mouse, or the right stick) aims the torso; the jump key
/// jumps on the ground and fires the jetpack in the air.
///
/// Aim: a drag ("Mouse X" / "Mouse Y", movement this frame) turns the torso by the fraction of
/// the screen width dragged; a look stick ("Look X" / "Look Y", deflection) turns it at a rate
/// times the frame time. Either way the same input gives the same turn at any frame rate and on
/// any screen width. `lookRotationSpeed` (60 by default, times the player's sensitivity setting)
/// scales both.
class MechInputSimple : public MechInput, public LookSmoothing {
public:
    static constexpr float kBrowserLookRotationSpeed = 250.0f;
    static constexpr std::string_view kStickLookHorizontalAxis = "Look X";
    static constexpr std::string_view kStickLookVerticalAxis = "Look Y";

    engine::Ref<MechController> mechController;
    float lookRotationSpeed = 60.0f;
    bool invertMouseVertical = false;
    float lookLerp = 0.5f;
    /// Smoothed look rates of the last frame, degrees per second (x right, y up).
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
    /// This frame's torso turn in degrees (x right, y up) from the drag axes' values and the look
    /// stick, eased by `lookLerp`.
    glm::vec2 LookTurn(glm::vec2 dragAxes, float frameTime);

    static void describe(engine::Schema<MechInputSimple>& s);
};

}  // namespace Halden::Skirmish
