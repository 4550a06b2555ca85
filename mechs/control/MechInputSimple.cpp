/*
 * Drives a mech from stick and pointer: each frame the look turns the torso, the stick moves the
 * mech along the torso's axes, and the legs are turned to suit that movement. Initialize has to
 * find the mech controller first; without one InputUpdate does nothing. Look and movement are each
 * eased from a value carried over between frames: the look as degrees per second in lastMouseX and
 * lastMouseY, the movement in lastMovementInputs.
 */
#include "mechs/control/MechInputSimple.h"

#include <algorithm>
#include <cmath>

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
// The player's look, at the default lookRotationSpeed (the sensitivity setting scales both):
// a drag across the whole screen width turns the torso 100 degrees, however long it takes and
// however wide the screen; a stick held fully over turns it 180 degrees per second.
constexpr float kDefaultLookRotationSpeed = 60.0f;
constexpr float kDragDegreesPerScreenWidth = 100.0f;
constexpr float kStickDegreesPerSecond = 180.0f;
// The drag axes give pixels times this (their default sensitivity).
constexpr float kDragAxisPerPixel = 0.1f;
// lookLerp is the share of the way to the new look rate covered in one frame of this length.
constexpr float kLookLerpFrame = 1.0f / 60.0f;
// Smoothed look rates below this many degrees per second count as still.
constexpr float kStillLookRate = 0.01f;

// An axis the input state does not know has a negative index and reads 0, so the stick look axes
// are optional.
float axisOrZero(const engine::input::InputState& in, std::string_view name) {
    const int index = in.axisIndex(name);
    return index >= 0 ? in.axisAt(index) : 0.0f;
}
}  // namespace

void MechInputSimple::onCreate() {
    MechInput::onCreate();
    if (!PrepareSmoothingValues())
        engine::log::warn("{}: median look smoothing needs at least 3 samples, got {}; using the mean",
                          node()->path(), numSmoothingValues);
}

void MechInputSimple::onStart() {
    if (RunningInBrowser()) lookRotationSpeed = kBrowserLookRotationSpeed;
    MechInput::onStart();
}

bool MechInputSimple::Initialize(Vehicle* vehicle) {
    if (!MechInput::Initialize(vehicle)) return false;
    mechController = engine::Ref<MechController>(FindMechController(*vehicle));
    // Without a mech controller the reference stays empty, which InputUpdate and DisableInput both
    // check for.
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

    const glm::vec2 turn = LookTurn(look, dt);
    mech->AddLookRotation(invertMouseVertical ? glm::vec2(turn.x, -turn.y) : turn);
    mech->SetRunning(in.held(engine::input::KeyCode::LeftShift));

    // A lerpSpeed of 5 covers a tenth of the way in a 0.02 s frame; the clamp keeps a long frame
    // from overshooting. Easing is done in the stick's axes, before the conversion below, so
    // movement under way swings round with the torso.
    const glm::vec3 move = glm::mix(lastMovementInputs, LimitToUnitLength(glm::vec3(stick.x, 0.0f, stick.y)),
                                    std::clamp(lerpSpeed * dt, 0.0f, 1.0f));
    lastMovementInputs = move;
    const bool backwards = move.z < -kStickThreshold;
    mech->SetReversing(backwards);
    const engine::Node& reference = TorsoReference(*mech);
    const glm::vec3 local = MovementRelativeTo(move, reference, *mech->node());
    mech->SetMovementInputs(local);
    mech->SetRotationInputs(LegTurnTowards(local, glm::length(move), backwards));
}

glm::vec2 MechInputSimple::LookTurn(glm::vec2 dragAxes, float frameTime) {
    if (frameTime <= 0.0f) return glm::vec2(0.0f);  // paused: the look stays put
    const engine::input::InputState& in = engine::input::inputState();
    const float width = static_cast<float>(std::max(in.screenWidth(), 1));
    // On a screen 1920 pixels wide a full drag adds up to 192 on the axis, which gives 1 here.
    const glm::vec2 screensDragged = dragAxes / (width * kDragAxisPerPixel);
    const glm::vec2 stick(axisOrZero(in, kStickLookHorizontalAxis), axisOrZero(in, kStickLookVerticalAxis));
    const float sensitivity = lookRotationSpeed / kDefaultLookRotationSpeed;
    // A drag is a distance, so it is divided by the frame time to become a rate like the stick's;
    // the multiplication on return cancels that, and a drag's angle does not grow with the frame
    // rate.
    const glm::vec2 rate =
        (screensDragged * kDragDegreesPerScreenWidth / frameTime + stick * kStickDegreesPerSecond) *
        sensitivity;

    // With lookLerp 0.5 a 1/60 s frame covers half the way and a 1/30 s frame 1 - 0.5 * 0.5 =
    // 0.75, as two short frames would. At 1 the look follows at once; at 0 the rate never changes.
    const float share = 1.0f - std::pow(1.0f - std::clamp(lookLerp, 0.0f, 1.0f), frameTime / kLookLerpFrame);
    glm::vec2 smoothed = glm::mix(glm::vec2(lastMouseX, lastMouseY), rate, share);
    // Easing only approaches zero, so the small remainder is cut off to bring the torso to a stop.
    if (std::abs(smoothed.x) < kStillLookRate) smoothed.x = 0.0f;
    if (std::abs(smoothed.y) < kStillLookRate) smoothed.y = 0.0f;
    lastMouseX = smoothed.x;
    lastMouseY = smoothed.y;
    return smoothed * frameTime;
}

void MechInputSimple::DisableInput() {
    MechInput::DisableInput();
    if (mechController) ReleaseMech(*mechController);
}

void MechInputSimple::describe(engine::Schema<MechInputSimple>& s) {
    using C = MechInputSimple;
    // LookSmoothing has no describe of its own, so its settings are registered here.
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
