/*
 * Plays a footstep when stepFootsteps accepts a step from the two foot heights, with a volume that
 * grows with the motor's forward movement. The foot flags and nextFoot are members, so they carry
 * over from frame to frame.
 */
#include "mechs/RigidbodyCharacterFootstepAudio.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "mechs/RigidbodyCharacterController.h"

namespace Halden::Skirmish {

void RigidbodyCharacterFootstepAudio::afterUpdate() {
    if (!leftFoot || !rightFoot || !m_RigidbodyCharacterController) return;
    const RigidbodyCharacterController& motor = *m_RigidbodyCharacterController;
    const ForwardParts parts = forwardParts(motor);
    // Walk 1 with run 0 gives 0.5, both at 1 give 1; abs keeps the strength positive when the
    // parts are negative.
    const float strength = std::abs(parts.walk * 0.5f + parts.run * 0.5f);
    const engine::Node& self = *motor.node();
    // Heights are taken in the motor node's space, so the mech's altitude and tilt don't count
    // against the threshold.
    const float left = self.inverseTransformPoint(leftFoot->position()).y;
    const float right = self.inverseTransformPoint(rightFoot->position()).y;
    // stepFootsteps stands first in the condition so that it runs even without a footstepAudio.
    if (stepFootsteps(leftFootDown, rightFootDown, nextFoot, left, right, footstepDownHeightThreshold,
                      strength, motor.Grounded()) &&
        footstepAudio) {
        footstepAudio->setVolume(strength * 0.3f);
        footstepAudio->Stop();
        footstepAudio->Play();
    }
}

void RigidbodyCharacterFootstepAudio::describe(engine::Schema<RigidbodyCharacterFootstepAudio>& s) {
    using C = RigidbodyCharacterFootstepAudio;
    s.field("m_RigidbodyCharacterController", &C::m_RigidbodyCharacterController)
        .field("leftFoot", &C::leftFoot)
        .field("rightFoot", &C::rightFoot)
        .field("footstepDownHeightThreshold", &C::footstepDownHeightThreshold)
        .field("footstepAudio", &C::footstepAudio)
        .field("leftFootDown", &C::leftFootDown)
        .field("rightFootDown", &C::rightFootDown)
        .field("nextFoot", &C::nextFoot);
}

}  // namespace Halden::Skirmish
