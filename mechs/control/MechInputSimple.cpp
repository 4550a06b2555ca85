/*
 * Turns stick, mouse and key state into commands for one mech on each update. Initialize finds the
 * controller, and InputUpdate sends nothing until that reference is set. Look and movement are
 * each blended with the previous update's result, so those last values are state carried between
 * updates. Movement is turned from torso axes into body axes first, because the leg turn is
 * computed from that converted result.
 */
#include "mechs/control/MechInputSimple.h"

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

namespace {
// Look amounts are per mille of the screen width, so a drag across the same fraction of any
// screen turns the torso by the same amount.
constexpr float kLookPerScreenWidth = 1000.0f;
}  // namespace

void MechInputSimple::onCreate() {
    MechInput::onCreate();
    if (!PrepareSmoothingValues())
        engine::log::warn("{}: median look smoothing needs at least 3 samples, got {}; using the mean",
                          node()->path(), numSmoothingValues);
}

void MechInputSimple::onStart() {
    // The browser speed replaces whatever was set before start, including a value loaded from
    // content.
    if (RunningInBrowser()) lookRotationSpeed = kBrowserLookRotationSpeed;
    MechInput::onStart();
}

// The vehicle must not be null, as it is dereferenced after the base check. A vehicle without a
// mech controller fails to bind and leaves the reference empty.
bool MechInputSimple::Initialize(Vehicle* vehicle) {
    if (!MechInput::Initialize(vehicle)) return false;
    mechController = engine::Ref<MechController>(FindMechController(*vehicle));
    return static_cast<bool>(mechController);
}

void MechInputSimple::InputUpdate() {
    MechController* mech = mechController.get();
    if (!mech) return;
    const engine::input::InputState& in = engine::input::inputState();
    const float dt = engine::Time::deltaTime();
    const glm::vec2 look(in.axis("Mouse X"), in.axis("Mouse Y"));
    rotationInputValues = UpdateSmoothingValues(look, dt, rotationInputValues);

    const glm::vec2 stick(in.axis("Horizontal"), in.axis("Vertical"));
    ApplyJumpButton(*mech, false);

    // Both axes are divided by the width, so equal drags count equally in either direction; the
    // floor of 1 avoids dividing by zero. At a speed of 60, an axis value of 19.2 on a 1920 wide
    // screen gives 10, stays 10 over 1/60 s, and a lookLerp of 0.5 makes it 5 from rest.
    const float width = static_cast<float>(std::max(in.screenWidth(), 1));
    const float mx = look.x / width * kLookPerScreenWidth;
    const float my = look.y / width * kLookPerScreenWidth;
    const float lookX = glm::mix(lastMouseX, mx * lookRotationSpeed * dt, lookLerp);
    const float lookY = glm::mix(lastMouseY, my * lookRotationSpeed * dt, lookLerp);
    // The sign is flipped only on the way out; lastMouseY keeps the unflipped value, so switching
    // the inversion does not disturb the blend.
    mech->LookRotationAmounts(glm::vec3(lookX, invertMouseVertical ? -lookY : lookY, 0.0f));
    mech->SetRunning(in.held(engine::input::KeyCode::LeftShift));

    const glm::vec3 move = glm::mix(lastMovementInputs, glm::vec3(stick.x, 0.0f, stick.y), lerpSpeed * dt);
    lastMovementInputs = move;
    // Reversing is judged before the conversion to body axes, so it means a stick pulled back,
    // wherever the legs point.
    const bool backwards = move.z < -kStickThreshold;
    mech->SetReversing(backwards);
    const engine::Node& reference = TorsoReference(*mech);
    const glm::vec3 local = MovementRelativeTo(move, reference, *mech->node());
    mech->SetMovementInputs(local);
    mech->SetRotationInputs(LegTurnTowards(local, glm::length(move), backwards));
    lastMouseX = lookX;
    lastMouseY = lookY;
}

void MechInputSimple::DisableInput() {
    MechInput::DisableInput();
    if (mechController) ReleaseMech(*mechController);
}

void MechInputSimple::describe(engine::Schema<MechInputSimple>& s) {
    using C = MechInputSimple;
    s.base<MechInput>()
        .field("mechController", &C::mechController)
        .field("lookRotationSpeed", &C::lookRotationSpeed)
        .field("invertMouseVertical", &C::invertMouseVertical)
        .field("lookLerp", &C::lookLerp)
        .field("maxRotationSpeed", &C::maxRotationSpeed)
        .field("numSmoothingValues", &C::numSmoothingValues)
        .field("useLerp", &C::useLerp)
        .field("lerpSpeed", &C::lerpSpeed)
        .field("medianInput", &C::medianInput)
        .operation("SetLookRotationSpeed", &C::SetLookRotationSpeed)
        .operation("SetInvertMouseVertical", &C::SetInvertMouseVertical);
}

}  // namespace Halden::Skirmish
