/*
 * Turns motor speed into walk and run shares, and foot heights into footstep triggers. Neither
 * function keeps state: the caller holds the foot flags and the turn between frames.
 */
#include "mechs/LocomotionValues.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/physics/scene/Rigidbody.h"

namespace Halden::Skirmish {

ForwardParts forwardParts(const RigidbodyCharacterController& motor) {
    ForwardParts p;
    const engine::Rigidbody* body = motor.Rigidbody();
    if (!body) return p;
    const float v = glm::length(body->velocity());
    const engine::Node& n = *motor.node();
    if (motor.Reversing()) {
        const glm::vec3 inputs = motor.MovementInputs();
        const float len = glm::length(inputs);
        // Zero input gives a zero vector, which avoids dividing by zero and counts as not
        // backwards.
        const glm::vec3 worldInputs = len > 1e-6f ? n.transformDirection(inputs / len) : glm::vec3(0.0f);
        p.backwards = glm::dot(n.forward(), worldInputs) < 0.0f;
    }
    p.walk = motor.WalkSpeed() > 0.0f ? std::min(v / motor.WalkSpeed(), 1.0f) : 0.0f;
    if (motor.RunSpeed() != motor.WalkSpeed() && !motor.Reversing()) {
        // With walk speed 4 and run speed 10, a speed of 7 gives walk 1 and run 0.5. The run share
        // is not capped, so 13 gives 1.5.
        p.run = std::max(v - motor.WalkSpeed(), 0.0f) / (motor.RunSpeed() - motor.WalkSpeed());
    }
    return p;
}

bool stepFootsteps(bool& leftFootDown, bool& rightFootDown, FootTurn& nextFoot, float leftHeight,
                   float rightHeight, float threshold, float strength, bool grounded) {
    if (strength < 0.05f || !grounded) nextFoot = FootTurn::Any;
    bool sounded = false;
    if (leftFootDown) {
        if (leftHeight > threshold) leftFootDown = false;
    } else if (leftHeight <= threshold) {
        // The flag changes even out of turn, so a silent touchdown is not taken for a new one next
        // frame.
        leftFootDown = true;
        if (nextFoot == FootTurn::Any || nextFoot == FootTurn::Left) {
            sounded = true;
            nextFoot = FootTurn::Right;
        }
    }
    if (rightFootDown) {
        if (rightHeight > threshold) rightFootDown = false;
    } else if (rightHeight <= threshold) {
        rightFootDown = true;
        // Checked after the left foot has passed the turn on, so when both land together both may
        // take their turn, yet the result is a single sound.
        if (nextFoot == FootTurn::Any || nextFoot == FootTurn::Right) {
            sounded = true;
            nextFoot = FootTurn::Left;
        }
    }
    return sounded;
}

}  // namespace Halden::Skirmish
