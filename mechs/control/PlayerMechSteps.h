#pragma once
// Steps the player's mech control schemes share: the jump button, stick movement relative to
// where the torso faces, and the legs turning towards the movement.

#include <glm/glm.hpp>

namespace engine {
class Node;
}

namespace Halden::Skirmish {

class RigidbodyCharacterController;

/// The jump key pressed this frame jumps on the ground and fires the jetpack in the air;
/// released, it switches the jetpack off (only when it is on, with `onlyWhenJetpacking`).
void ApplyJumpButton(RigidbodyCharacterController& motor, bool onlyWhenJetpacking);

/// `v` shortened to length 1 when it is longer (two keys held at once); shorter stays as it is.
glm::vec3 LimitToUnitLength(glm::vec3 v);

/// `move` (x right, z forward) taken as axes of `reference`, carried into `body`'s axes with
/// its length kept: the stick moves the mech relative to where the reference faces.
glm::vec3 MovementRelativeTo(glm::vec3 move, const engine::Node& reference, const engine::Node& body);

/// Turn input that brings the legs towards the movement `local` (in body axes), at a rate
/// proportional to the remaining angle; walking backwards the legs face away from it. Zero for a
/// centred stick.
glm::vec3 LegTurnTowards(glm::vec3 local, float moveLength, bool backwards);

/// Below this the stick counts as centred, and a backward stick as reversing.
inline constexpr float kStickThreshold = 0.01f;

}  // namespace Halden::Skirmish
