/*
 * Drives a mech by feeding its motor the same calls a player's input would, once per frame. The
 * start pose is stored at creation, and stopping the walk clears the motor's state before putting
 * the body back there. While stopped, the update sends nothing, so the mech can be posed
 * undisturbed.
 */
#include "mechs/MechYardPilot.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/Rigidbody.h"
#include "mechs/GimbalController.h"
#include "mechs/MechController.h"

namespace Halden::Skirmish {

void MechYardPilot::onCreate() {
    if (!mech) mech = node()->getComponent<MechController>();
    if (!mech) return;
    startPosition_ = mech->node()->position();
    startRotation_ = mech->node()->rotation();
}

void MechYardPilot::SetWalking(bool walk) {
    walking = walk;
    if (walk || !mech) return;
    MechController& m = *mech;
    // The motor keeps its last inputs, and update sends no more once walking is false, so they are
    // cleared here.
    m.SetMovementInputs(glm::vec3(0.0f));
    m.SetRotationInputs(glm::vec3(0.0f));
    m.DeactivateJetpack();
    // Both velocities are the motor's smoothing state; left as they are, the mech would coast and
    // turn away from the start pose.
    m.angularVelocity = glm::vec3(0.0f);
    m.velocity = glm::vec3(0.0f);
    if (engine::Rigidbody* body = m.Rigidbody()) {
        body->setPosition(startPosition_);
        body->setRotation(startRotation_);
        body->setVelocity(glm::vec3(0.0f));
    }
    m.lookRotation = startRotation_;
    if (m.lookController) m.lookController->ResetGimbal(true);
}

void MechYardPilot::update() {
    if (!mech || !walking) return;
    MechController& m = *mech;
    m.SetMovementInputs({0.0f, 0.0f, m.Grounded() ? forward : airForward});
    m.SetRotationInputs({0.0f, turn, 0.0f});
    m.SetRunning(run);
    if (lookTarget) m.LookAtPosition(lookTarget->position());
    if (jumpInterval <= 0.0f) return;
    sinceJump_ += engine::Time::deltaTime();
    // The timer runs on while a jump is impossible, so an overdue jump happens on the first frame
    // that allows it.
    if (sinceJump_ >= jumpInterval && m.CanJump()) {
        m.Jump();
        sinceJump_ = 0.0f;
    }
    // Thrust starts a quarter second after the jump: with jetpackTime 1 it lasts from 0.25 to 1.25
    // s. A jetpackTime of 0 leaves the window empty.
    if (m.Jumping() && sinceJump_ > 0.25f && sinceJump_ < 0.25f + jetpackTime) {
        m.ActivateJetpack();
    } else if (m.Jetpacking()) {
        m.DeactivateJetpack();
    }
}

void MechYardPilot::describe(engine::Schema<MechYardPilot>& s) {
    using C = MechYardPilot;
    s.field("mech", &C::mech)
        .field("forward", &C::forward)
        .field("airForward", &C::airForward)
        .field("turn", &C::turn)
        .field("run", &C::run)
        .field("jumpInterval", &C::jumpInterval)
        .field("jetpackTime", &C::jetpackTime)
        .field("lookTarget", &C::lookTarget)
        .field("walking", &C::walking)
        .operation("SetWalking", &C::SetWalking);
}

}  // namespace Halden::Skirmish
