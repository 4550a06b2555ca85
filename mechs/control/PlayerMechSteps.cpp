/*
 * Turns key and stick state into the motor calls and vectors a mech control scheme needs for one
 * frame. A scheme limits the stick, carries it into body axes and derives the leg turn from that
 * result; no state is kept between calls.
 */
#include "mechs/control/PlayerMechSteps.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/input/InputService.h"
#include "engine/input/InputState.h"
#include "mechs/RigidbodyCharacterController.h"

namespace Halden::Skirmish {

namespace {
constexpr float kTurnGain = 10.0f;
}

void ApplyJumpButton(RigidbodyCharacterController& motor, bool onlyWhenJetpacking) {
    const engine::input::InputState& in = engine::input::inputState();
    using engine::input::KeyCode;
    if (in.pressed(KeyCode::Space)) {
        if (motor.Grounded())
            motor.Jump();
        else
            motor.ActivateJetpack();
    }
    if (in.released(KeyCode::Space) && (!onlyWhenJetpacking || motor.Jetpacking())) motor.DeactivateJetpack();
}

glm::vec3 LimitToUnitLength(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}

glm::vec3 MovementRelativeTo(glm::vec3 move, const engine::Node& reference, const engine::Node& body) {
    const float length = glm::length(move);
    // A zero vector has no direction to normalise, so a centred stick leaves early.
    if (length <= 0.0f) return glm::vec3(0.0f);
    const glm::vec3 world = glm::normalize(reference.transformDirection(move));
    return body.inverseTransformDirection(world) * length;
}

glm::vec3 LegTurnTowards(glm::vec3 local, float moveLength, bool backwards) {
    if (moveLength <= kStickThreshold) return glm::vec3(0.0f);
    if (backwards) local = -local;
    // The angle is 0 straight ahead and positive to the right: movement 90 degrees right gives
    // about 1.57 * 10 = 15.7.
    return {0.0f, std::atan2(local.x, local.z) * kTurnGain, 0.0f};
}

}  // namespace Halden::Skirmish
