/*
 * Passes a character motor's state on to lists of animators and curve animations. Continuous
 * values are polled in the update, while landing, take-off and jump arrive through motor events
 * subscribed at creation and released on destruction. Control also flows back: the update watches
 * the animators' current states and switches the motor's input off during chosen ones. Empty
 * references in the lists are skipped.
 */
#include "mechs/RigidbodyCharacterAnimations.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "mechs/CurveAnimationsController.h"
#include "mechs/LocomotionValues.h"
#include "mechs/RigidbodyCharacterController.h"

namespace Halden::Skirmish {

// The motor reference is set even when no animator is found; the receiver lists then stay as they
// were. Jump receivers get no default and must be filled in by hand.
void RigidbodyCharacterAnimations::reset() {
    m_RigidbodyCharacterController = node()->getComponent<RigidbodyCharacterController>();
    auto* animator = node()->getComponentInChildren<engine::anim::Animator>(true);
    if (!animator) return;
    forwardFloatParameterReceivers = {{animator, "Forward"}};
    turnFloatParameterReceivers = {{animator, "Turn"}};
    groundedBoolParameterReceivers = {{animator, "Grounded"}};
    landedTriggerParameterReceivers = {{animator, "Landed"}};
    animatorStateSettings = {{animator, "Landing", true}};
}

void RigidbodyCharacterAnimations::onCreate() {
    if (!m_RigidbodyCharacterController) return;
    auto& motor = *m_RigidbodyCharacterController;
    motor.onGrounded.add(this, &RigidbodyCharacterAnimations::OnGrounded);
    motor.onAirborne.add(this, &RigidbodyCharacterAnimations::OnAirborne);
    motor.onJump.add(this, &RigidbodyCharacterAnimations::OnJump);
    // Remembers which motor was subscribed to, so onDestroy removes the handlers from that one
    // even if the public reference has since been changed.
    subscribed_ = m_RigidbodyCharacterController;
}

void RigidbodyCharacterAnimations::onDestroy() {
    if (!subscribed_) return;
    subscribed_->onGrounded.remove(this, &RigidbodyCharacterAnimations::OnGrounded);
    subscribed_->onAirborne.remove(this, &RigidbodyCharacterAnimations::OnAirborne);
    subscribed_->onJump.remove(this, &RigidbodyCharacterAnimations::OnJump);
}

void RigidbodyCharacterAnimations::update() {
    if (!m_RigidbodyCharacterController) return;
    const RigidbodyCharacterController& motor = *m_RigidbodyCharacterController;
    float turn = 0.0f;
    if (animationsEnabled) {
        forwardValue = forwardValueOf(forwardParts(motor));
        turn = motor.RotationInputs().y;
    } else {
        // With animations off, forward fades by a quarter per update (1, 0.75, 0.5625) while turn
        // drops to 0 at once.
        forwardValue *= 0.75f;
    }
    for (const auto& r : forwardFloatParameterReceivers) {
        if (r.animator) r.animator->setFloat(r.floatParameterName, forwardValue);
    }
    for (const auto& r : turnFloatParameterReceivers) {
        if (r.animator) r.animator->setFloat(r.floatParameterName, turn);
    }
    if (motor.Grounded()) {
        for (const auto& a : groundedMovementAnimations) {
            // The absolute value makes walking backwards animate as strongly as walking forwards.
            if (a) a->Animate(std::abs(forwardValue));
        }
    }
    checkAnimatorStates();
}

// Relies on the null check in update, its only caller, before using the motor.
void RigidbodyCharacterAnimations::checkAnimatorStates() {
    RigidbodyCharacterController& motor = *m_RigidbodyCharacterController;
    for (AnimatorStateSettings& s : animatorStateSettings) {
        if (!s.animator) continue;
        const std::int32_t hash = s.animator->currentStateHash();
        // An unchanged state is skipped, so input is not switched back on every frame, which would
        // undo a block set elsewhere.
        if (hash == s.lastAnimatorStateFullPathHash) continue;
        if (s.animator->currentStateIs(s.stateName)) {
            // With 0 stored below, this branch runs again on each update while the state lasts, so
            // the block is renewed. An entry with disableCharacterController false switches input
            // on instead.
            motor.SetInputEnabled(!s.disableCharacterController);
            // Forget the state before it: going back to that same state must enable input again.
            s.lastAnimatorStateFullPathHash = 0;
            // Leaves the loop so that a state change in a later entry cannot switch input back on
            // in the same pass.
            return;
        }
        motor.SetInputEnabled(true);
        s.lastAnimatorStateFullPathHash = hash;
    }
}

// The motor raises this only on the change from air to ground, so the trigger fires once per
// landing. The landing velocity is not used.
void RigidbodyCharacterAnimations::OnGrounded(glm::vec3) {
    for (const auto& t : landedTriggerParameterReceivers) {
        if (t.animator) t.animator->setTrigger(t.triggerParameterName);
    }
    for (const auto& b : groundedBoolParameterReceivers) {
        if (b.animator) b.animator->setBool(b.boolParameterName, true);
    }
    for (const auto& a : landedAnimations) {
        if (a) a->PlayOneShot();
    }
}

void RigidbodyCharacterAnimations::OnAirborne() {
    for (const auto& b : groundedBoolParameterReceivers) {
        if (b.animator) b.animator->setBool(b.boolParameterName, false);
    }
}

// Jump makes the motor airborne before it raises onJump, so the grounded bool is already false
// when this trigger is set.
void RigidbodyCharacterAnimations::OnJump() {
    for (const auto& t : jumpTriggerParameterReceivers) {
        if (t.animator) t.animator->setTrigger(t.triggerParameterName);
    }
}

// The subscribed_ reference is left out because it is runtime bookkeeping that onCreate fills in.
void RigidbodyCharacterAnimations::describe(engine::Schema<RigidbodyCharacterAnimations>& s) {
    using C = RigidbodyCharacterAnimations;
    s.field("m_RigidbodyCharacterController", &C::m_RigidbodyCharacterController)
        .field("animatorStateSettings", &C::animatorStateSettings)
        .field("forwardFloatParameterReceivers", &C::forwardFloatParameterReceivers)
        .field("turnFloatParameterReceivers", &C::turnFloatParameterReceivers)
        .field("groundedBoolParameterReceivers", &C::groundedBoolParameterReceivers)
        .field("landedTriggerParameterReceivers", &C::landedTriggerParameterReceivers)
        .field("jumpTriggerParameterReceivers", &C::jumpTriggerParameterReceivers)
        .field("groundedMovementAnimations", &C::groundedMovementAnimations)
        .field("landedAnimations", &C::landedAnimations)
        .field("forwardValue", &C::forwardValue)
        .field("animationsEnabled", &C::animationsEnabled)
        .operation("SetAnimationsEnabled", &C::SetAnimationsEnabled);
}

}  // namespace Halden::Skirmish
