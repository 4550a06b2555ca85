/*
 * Layers landing, leg animation and sound over the motor. The frame update turns motion into a
 * forward value that drives the animator, the cockpit curves and the footsteps, while the physics
 * step holds the body still as long as landed is false. SetGrounded clears landed on a hard
 * touchdown, and the clip's finish event or a timeout in the update sets it again. The overrides
 * also call the base class, and their order matters because the base rewrites velocity and
 * grounded.
 */
#include "mechs/MechControllerAnimated.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/Rigidbody.h"
#include "mechs/CurveAnimationsController.h"

namespace Halden::Skirmish {

namespace {
float now() {
    return static_cast<float>(engine::Time::time());
}
}  // namespace

// Restarts the timeout from the clip's own event, so any delay between touchdown and the clip's
// start does not count towards landingAnimationTime.
void MechControllerAnimated::OnLandingAnimationStarted() {
    landed = false;
    landingStartTime = now();
}

void MechControllerAnimated::update() {
    RigidbodyCharacterController::update();
    if (grounded && landed) {
        forwardValue = forwardValueOf(forwardParts(*this));
    } else {
        // Fades by a quarter per call instead of dropping to zero: 1 becomes 0.75, then 0.5625.
        forwardValue *= 0.75f;
    }
    if (animatorController) {
        const float turn = animationsEnabled && grounded ? rotationInputs.y : 0.0f;
        // Only the animator gets zeros while animations are off; forwardValue itself stays live
        // for the cockpit and footsteps below.
        animatorController->setFloat(forwardAnimatorFloatValue, animationsEnabled ? forwardValue : 0.0f);
        animatorController->setFloat(turnAnimatorFloatValue, turn);
    }
    if (jetpackAudio) {
        const float goal = jetpacking ? maxJetpackAudioVolume : 0.0f;
        // Covers a share of the remaining gap: at 0.02 s the share is 0.2, so a volume of 0
        // heading for 0.5 moves to 0.1. The cap at 1 keeps a long frame from overshooting.
        const float t = std::min(engine::Time::deltaTime() * 10.0f, 1.0f);
        jetpackAudio->setVolume(jetpackAudio->volume + (goal - jetpackAudio->volume) * t);
    }
    const float strength = std::abs(forwardValue);
    if (cockpitAnimations && grounded) cockpitAnimations->Animate(strength);
    updateFootsteps(strength);
    // Ends the landing when no finish event arrives; otherwise the mech would stay held and unable
    // to jump.
    if (!landed && now() - landingStartTime > landingAnimationTime) landed = true;
    if (lookRotationAudio) {
        // std::clamp needs its bounds in order, so maxRotationAudioVolume must not be negative.
        lookRotationAudio->setVolume(
            std::clamp(glm::length(rotationInputs) * maxRotationAudioVolume, 0.0f, maxRotationAudioVolume));
    }
}

// Local space keeps the footstep threshold independent of where the mech stands and how it is
// tilted.
float MechControllerAnimated::footHeight(const engine::Node& foot) const {
    return node()->inverseTransformPoint(foot.position()).y;
}

void MechControllerAnimated::updateFootsteps(float strength) {
    if (!leftFoot || !rightFoot) return;
    const bool sounds =
        stepFootsteps(leftFootDown, rightFootDown, nextFoot, footHeight(*leftFoot), footHeight(*rightFoot),
                      footstepDownHeightThreshold, strength, grounded);
    if (sounds && footstepAudio) {
        footstepAudio->setVolume(strength * 0.3f);
        footstepAudio->Stop();
        footstepAudio->Play();
    }
}

void MechControllerAnimated::SetGrounded(bool isGrounded) {
    // velocity still holds the last step's fall speed here. The base call below zeroes its y, so
    // this test has to come first; contact at a speed of 1 or less skips the landing.
    if (isGrounded && velocity.y < -1.0f) {
        if (landAnimation) landAnimation->PlayOneShot();
        if (landAudio) landAudio->Play();
        if (animatorController) animatorController->setTrigger("Landed");
        landed = false;
        landingStartTime = now();
    }
    if (animatorController) animatorController->setBool("Grounded", isGrounded);
    RigidbodyCharacterController::SetGrounded(isGrounded);
}

void MechControllerAnimated::Jump() {
    if (animatorController) animatorController->setTrigger("Jump");
    RigidbodyCharacterController::Jump();
    if (jumping && !jetpacking && jumpAudio) jumpAudio->Play();
}

// The base Jump asks this override, so a jump is also refused while a landing is in progress.
bool MechControllerAnimated::CanJump() {
    return RigidbodyCharacterController::CanJump() && landed;
}

void MechControllerAnimated::physicsStep() {
    MechController::physicsStep();
    // Comes after the base step so that it overrides the velocity set there. Only linear motion is
    // stopped; turning is left alone.
    if (!landed && m_Rigidbody) m_Rigidbody->setVelocity(glm::vec3(0.0f));
}

void MechControllerAnimated::describe(engine::Schema<MechControllerAnimated>& s) {
    using C = MechControllerAnimated;
    s.base<MechController>()
        .field("animatorController", &C::animatorController)
        .field("forwardAnimatorFloatValue", &C::forwardAnimatorFloatValue)
        .field("turnAnimatorFloatValue", &C::turnAnimatorFloatValue)
        .field("cockpitAnimations", &C::cockpitAnimations)
        .field("landAnimation", &C::landAnimation)
        .field("leftFoot", &C::leftFoot)
        .field("rightFoot", &C::rightFoot)
        .field("footstepDownHeightThreshold", &C::footstepDownHeightThreshold)
        .field("landingAnimationTime", &C::landingAnimationTime)
        .field("landingStartTime", &C::landingStartTime)
        .field("lookRotationAudio", &C::lookRotationAudio)
        .field("maxRotationAudioVolume", &C::maxRotationAudioVolume)
        .field("footstepAudio", &C::footstepAudio)
        .field("landAudio", &C::landAudio)
        .field("jumpAudio", &C::jumpAudio)
        .field("jetpackAudio", &C::jetpackAudio)
        .field("maxJetpackAudioVolume", &C::maxJetpackAudioVolume)
        .field("forwardValue", &C::forwardValue)
        .field("landed", &C::landed)
        .field("animationsEnabled", &C::animationsEnabled)
        .field("leftFootDown", &C::leftFootDown)
        .field("rightFootDown", &C::rightFootDown)
        .field("nextFoot", &C::nextFoot)
        .operation("SetAnimationsEnabled", &C::SetAnimationsEnabled)
        .operation("OnLandingAnimationStarted", &C::OnLandingAnimationStarted)
        .operation("OnLandingAnimationFinished", &C::OnLandingAnimationFinished);
}

}  // namespace Halden::Skirmish
