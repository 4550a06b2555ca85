/*
 * Lets the player steer a mech's body with the stick while the look axes aim its torso. onCreate
 * sizes the smoothing history, Initialize finds and sets up the mech controller, and each
 * InputUpdate reads the input state and passes aim, turning, movement and running to that
 * controller. DisableInput lets go of the mech.
 */
#include "mechs/control/MechInputComplex.h"

#include "combat/Vehicle.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/InputService.h"
#include "engine/input/InputState.h"
#include "mechs/GimbalController.h"
#include "mechs/MechController.h"
#include "mechs/control/MechInputParts.h"
#include "mechs/control/PlayerMechSteps.h"

namespace Halden::Skirmish {

void MechInputComplex::onCreate() {
    MechInput::onCreate();
    // By the time this returns false the median is already switched off, so the input goes on
    // working and only a warning is logged.
    if (!PrepareSmoothingValues())
        engine::log::warn("{}: median look smoothing needs at least 3 samples, got {}; using the mean",
                          node()->path(), numSmoothingValues);
}

bool MechInputComplex::Initialize(Vehicle* vehicle) {
    if (!MechInput::Initialize(vehicle)) return false;
    mechController = engine::Ref<MechController>(FindMechController(*vehicle));
    if (!mechController) return false;
    // The gimbal is optional; a mech without one still initialises.
    if (GimbalController* gimbal = mechController->lookController.get())
        gimbal->noConstraintsHorizontal = false;
    mechController->SetPreserveLookDirection(false);
    return true;
}

void MechInputComplex::InputUpdate() {
    MechController* mech = mechController.get();
    if (!mech) return;
    const engine::input::InputState& in = engine::input::inputState();
    const glm::vec2 look(in.axis("Mouse X"), in.axis("Mouse Y"));
    // The previous result is passed in so that a frame too short to sample repeats the last aim
    // instead of dropping to zero.
    rotationInputValues = UpdateSmoothingValues(look, engine::Time::deltaTime(), rotationInputValues);
    const float h = in.axis("Horizontal");
    const float v = in.axis("Vertical");
    ApplyJumpButton(*mech, false);
    // The inversion is applied to a copy. Flipping the stored value would change its sign again on
    // each frame that returns it unchanged.
    glm::vec3 aim = rotationInputValues;
    if (invertMouseVertical) aim.y = -aim.y;
    mech->LookRotationAmounts(aim);
    mech->SetRotationInputs(glm::vec3(0.0f, h, 0.0f));
    // The stick must be pulled back beyond the threshold to count as reversing, though smaller
    // amounts still reach the movement input below.
    mech->SetReversing(v < -kStickThreshold);
    // Forward is +z. With v at -1 and maxMovementInput at 0.5 this gives (0, 0, -0.5); at the
    // default maximum of 0 the mech gets no movement.
    movementInputValues = glm::vec3(0.0f, 0.0f, 1.0f) * v * maxMovementInput;
    mech->SetMovementInputs(movementInputValues);
    mech->SetRunning(in.held(engine::input::KeyCode::LeftShift));
}

void MechInputComplex::DisableInput() {
    MechInput::DisableInput();
    // Input may be disabled before a mech has been found, hence the test.
    if (mechController) ReleaseMech(*mechController);
}

void MechInputComplex::describe(engine::Schema<MechInputComplex>& s) {
    using C = MechInputComplex;
    // LookSmoothing has no describe() of its own, so its settings are listed here beside this
    // class's fields.
    s.base<MechInput>()
        .field("mechController", &C::mechController)
        .field("invertMouseVertical", &C::invertMouseVertical)
        .field("maxRotationSpeed", &C::maxRotationSpeed)
        .field("numSmoothingValues", &C::numSmoothingValues)
        .field("useLerp", &C::useLerp)
        .field("lerpSpeed", &C::lerpSpeed)
        .field("medianInput", &C::medianInput)
        .operation("SetInvertMouseVertical", &C::SetInvertMouseVertical);
}

}  // namespace Halden::Skirmish
