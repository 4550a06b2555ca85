#pragma once
// The animation values both mech animation components read off a motor.

#include "mechs/RigidbodyCharacterController.h"

namespace Halden::Skirmish {

struct ForwardParts {
    float walk = 0.0f;  ///< min(speed / walkSpeed, 1)
    float run = 0.0f;   ///< share of the way from walk to run speed; 0 while reversing
    bool backwards = false;
};

/// Splits the body's speed into walk and run parts.
ForwardParts forwardParts(const RigidbodyCharacterController& motor);

/// Walking speed gives 0.5, running speed 1, walking backwards -0.5.
inline float forwardValueOf(const ForwardParts& p) {
    return (p.backwards ? -1.0f : 1.0f) * p.walk * 0.5f + p.run * 0.5f;
}

/// Which foot may sound next.
enum class FootTurn { Any = 0, Left = 1, Right = 2 };

/// Footsteps from the heights of two foot bones (in the mech's local space): a foot at or below
/// the threshold is down; a foot touching down sounds when it is its turn, and the turn passes to
/// the other foot. `strength` below 0.05 or no ground resets the turn. Returns whether a footstep
/// sounds this frame.
bool stepFootsteps(bool& leftFootDown, bool& rightFootDown, FootTurn& nextFoot, float leftHeight,
                   float rightHeight, float threshold, float strength, bool grounded);

}  // namespace Halden::Skirmish
