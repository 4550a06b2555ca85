/*
 * Moves a rigidbody character by setting its velocity on the ground and by applying forces in the
 * air. Each physics step probes for ground first, and the result picks the movement branch and
 * supplies the contact point and normal it needs. Callers only store inputs and flags, which the
 * next step consumes; Jump is the exception and acts on the body directly. SetGrounded is the one
 * place where gravity, drag and the grounded flag change together, and the frame update clears
 * jump state and re-arms the ground probe after a jump.
 */
#include "mechs/RigidbodyCharacterController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Physics.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"

namespace Halden::Skirmish {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}

engine::Rigidbody* RigidbodyCharacterController::Rigidbody() const {
    return m_Rigidbody.get();
}

// Guards the code that touches the body or capsule; without both, the physics step, the update and
// jumping do nothing.
bool RigidbodyCharacterController::ready() const {
    return m_Rigidbody && capsuleCollider;
}

void RigidbodyCharacterController::onCreate() {
    // References assigned beforehand are kept; the node is searched only for those left empty.
    if (!m_Rigidbody) m_Rigidbody = node()->getComponent<engine::Rigidbody>();
    if (!capsuleCollider) capsuleCollider = node()->getComponent<engine::CapsuleCollider>();
    if (!ready()) {
        engine::log::error("RigidbodyCharacterController on {} needs a Rigidbody and a CapsuleCollider",
                           node()->path());
    }
    // The capsule slides along walls and the ground: the motor sets the body's velocity itself, so
    // contact friction would only make the mech stick. A frictionless physics material goes here.
    SetMovementSmoothing(movementSmoothing);
    SetTurnSmoothing(turnSmoothing);
    currentGroundCheckDistance = groundCheckDistance;
}

// Inputs sent while disabled are dropped, not stored, so the zeros written by SetInputEnabled stay
// in force.
void RigidbodyCharacterController::SetMovementInputs(glm::vec3 inputs) {
    if (inputEnabled) movementInputs = inputs;
}

void RigidbodyCharacterController::SetRotationInputs(glm::vec3 inputs) {
    if (inputEnabled) rotationInputs = inputs;
}

void RigidbodyCharacterController::SetRunning(bool run) {
    running = run && !reversing;
}

void RigidbodyCharacterController::SetReversing(bool reverse) {
    reversing = reverse;
}

bool RigidbodyCharacterController::CanJump() {
    return !jumping && grounded;
}

void RigidbodyCharacterController::Jump() {
    if (!inputEnabled || !CanJump() || !ready()) return;
    // Turns gravity back on and raises onAirborne, so listeners hear of leaving the ground before
    // they hear of the jump.
    SetGrounded(false);
    // Makes the probe's reach -1 + 1 = 0, which CheckIsGrounded treats as no ground. Otherwise the
    // next step could still find the floor and cancel the jump.
    currentGroundCheckDistance = -1.0f;
    engine::Rigidbody& body = *m_Rigidbody;
    glm::vec3 v = body.velocity();
    v.y = 0.0f;
    body.setVelocity(v);
    body.AddForce(kUp * jumpForce, engine::ForceMode::Force);
    jumping = true;
    onJump.invoke();
}

void RigidbodyCharacterController::ActivateJetpack() {
    jetpacking = true;
}

void RigidbodyCharacterController::DeactivateJetpack() {
    jetpacking = false;
}

// Clearing velocity along with the inputs makes a grounded mech stop at the next step, since
// smoothing then starts and ends at zero. Turning still eases out, because angularVelocity is
// kept.
void RigidbodyCharacterController::SetInputEnabled(bool enabled) {
    inputEnabled = enabled;
    if (!enabled) {
        movementInputs = glm::vec3(0.0f);
        rotationInputs = glm::vec3(0.0f);
        velocity = glm::vec3(0.0f);
    }
}

void RigidbodyCharacterController::SetGrounded(bool isGrounded) {
    if (!ready()) return;
    engine::Rigidbody& body = *m_Rigidbody;
    if (isGrounded) {
        // Raised before anything changes, so listeners receive the real impact velocity. Later
        // calls while still grounded raise nothing.
        if (!grounded) onGrounded.invoke(body.velocity());
        grounded = true;
        jetpacking = false;
        // GroundedMovement places the body on the contact point itself, so gravity is not needed
        // to hold it down.
        body.setUseGravity(false);
        body.setDrag(0.0f);
        velocity.y = 0.0f;
        return;
    }
    if (grounded) onAirborne.invoke();
    grounded = false;
    // Drops vertical speed on leaving the ground, so running off an upward slope does not launch
    // the mech: (3, 2, 0) becomes (3, 0, 0).
    glm::vec3 v = body.velocity();
    v.y = 0.0f;
    body.setVelocity(v);
    body.setUseGravity(true);
    body.setDrag(1.0f);
}

void RigidbodyCharacterController::CheckIsGrounded() {
    const engine::Rigidbody* body = m_Rigidbody.get();
    const float radius = capsuleCollider->radius();
    // The casts start 1 unit higher and reach 1 unit further, so they do not begin inside the
    // floor. With radius 0.5 and the body at height 0, the origin is at 1.5; level ground at 0
    // gives a sweep distance of 1, and the grounded position is 1.5 - (1 + 0.5) = 0.
    const glm::vec3 origin = body->position() + kUp * (radius + 1.0f);
    const float reach = currentGroundCheckDistance + 1.0f;
    engine::RaycastHit sweep;
    engine::RaycastHit ray;
    // Both casts must hit: the ray demands ground under the centre, so touching a ledge with the
    // capsule's edge is not enough. It reaches one radius further because it starts at the
    // sphere's centre.
    const bool found = reach > 0.0f &&
                       probe_.sphereCast(origin, radius, -kUp, reach, groundMask, body, sweep) &&
                       probe_.raycast(origin, -kUp, reach + radius, groundMask, body, ray);
    if (found) {
        const glm::vec3 right = body->rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
        // Removes the sideways tilt, leaving only the slope along the facing direction. Facing +Z,
        // a normal of (0.6, 0.8, 0) becomes straight up.
        const glm::vec3 n = sweep.normal - right * glm::dot(sweep.normal, right);
        groundNormal = glm::length(n) > 1e-6f ? glm::normalize(n) : kUp;
        groundedPosition = origin - kUp * (sweep.distance + radius);
        SetGrounded(true);
        return;
    }
    // The check matters: SetGrounded(false) clears vertical speed, so calling it on every airborne
    // step would keep resetting the fall.
    if (grounded) SetGrounded(false);
}

void RigidbodyCharacterController::GroundedMovement() {
    engine::Rigidbody& body = *m_Rigidbody;
    const float speed = (running ? runSpeed : walkSpeed) * movementModifier;
    const glm::vec3 target = (body.rotation() * movementInputs) * speed;
    // The share depends on the smoothing: 3 gives a quarter per step, so from 0 towards 8 the
    // speed goes 2, 3.5, 4.625. A smoothing of 0 reaches the target at once.
    velocity = glm::mix(velocity, target, 1.0f / (movementSmoothing + 1.0f));
    const float length = glm::length(velocity);
    // Bends the velocity along the slope and restores its length, so slopes do not slow the mech:
    // (0, 0, 5) on normal (0, 0.8, -0.6) projects to (0, 2.4, 3.2), then scales to (0, 3, 4). A
    // near-zero projection gives zero, avoiding a division by zero.
    const glm::vec3 alongGround = velocity - groundNormal * glm::dot(velocity, groundNormal);
    const float alongLength = glm::length(alongGround);
    velocity = alongLength > 1e-6f ? alongGround * (length / alongLength) : glm::vec3(0.0f);
    body.setPosition(groundedPosition);
    body.setVelocity(velocity);
    Turn();
}

void RigidbodyCharacterController::AirborneMovement() {
    engine::Rigidbody& body = *m_Rigidbody;
    // Forces are continuous: AddForce takes force units, so gravity is scaled by the mass.
    body.AddForce(engine::Physics::gravity() * numGravityAddition * body.mass(), engine::ForceMode::Force);
    // The upward force is constant while the jetpack is on; the second force follows the movement
    // input in the body's frame, so no input means pure lift.
    if (jetpacking && jetpackingEnabled) {
        body.AddForce(glm::vec3(0.0f, jetPackForceUp, 0.0f), engine::ForceMode::Force);
        body.AddForce((body.rotation() * movementInputs) * jetPackForceForward, engine::ForceMode::Force);
    }
    Turn();
}

void RigidbodyCharacterController::Turn() {
    engine::Rigidbody& body = *m_Rigidbody;
    // No time step is involved, so turnSpeed counts per physics step. Multiplying on the right
    // turns the body about its own axes.
    angularVelocity = glm::mix(angularVelocity, rotationInputs * turnSpeed, 1.0f / (turnSmoothing + 1.0f));
    body.MoveRotation(body.rotation() * engine::quatFromEuler(angularVelocity));
}

void RigidbodyCharacterController::physicsStep() {
    if (!ready()) return;
    CheckIsGrounded();
    if (grounded) {
        GroundedMovement();
    } else {
        AirborneMovement();
    }
    // Reads the body's velocity back because the airborne branch does not write the field, and
    // landing checks and ground smoothing start from it.
    velocity = m_Rigidbody->velocity();
}

void RigidbodyCharacterController::update() {
    if (!ready()) return;
    // Re-arms the ground probe once the jump has passed its peak; until then Jump's -1 keeps the
    // mech airborne.
    if (jumping && m_Rigidbody->velocity().y < 0.0f) currentGroundCheckDistance = groundCheckDistance;
    if (grounded) jumping = false;
    if (jetpacking) jetpacking = jetpackingEnabled;
}

// Besides fields, this exposes the three motor events and the control methods by name; the input
// setters are not among them.
void RigidbodyCharacterController::describe(engine::Schema<RigidbodyCharacterController>& s) {
    using C = RigidbodyCharacterController;
    s.field("capsuleCollider", &C::capsuleCollider)
        .field("m_Rigidbody", &C::m_Rigidbody)
        .field("inputEnabled", &C::inputEnabled)
        .field("walkSpeed", &C::walkSpeed)
        .field("runSpeed", &C::runSpeed)
        .field("running", &C::running)
        .field("movementSmoothing", &C::movementSmoothing)
        .field("movementModifier", &C::movementModifier)
        .field("movementInputs", &C::movementInputs)
        .field("velocity", &C::velocity)
        .field("reversing", &C::reversing)
        .field("turnSpeed", &C::turnSpeed)
        .field("turnSmoothing", &C::turnSmoothing)
        .field("rotationInputs", &C::rotationInputs)
        .field("angularVelocity", &C::angularVelocity)
        .field("jumpForce", &C::jumpForce)
        .field("jumping", &C::jumping)
        .field("numGravityAddition", &C::numGravityAddition)
        .field("jetPackForceUp", &C::jetPackForceUp)
        .field("jetPackForceForward", &C::jetPackForceForward)
        .field("jetpacking", &C::jetpacking)
        .field("jetpackingEnabled", &C::jetpackingEnabled)
        .field("groundMask", &C::groundMask)
        .field("groundCheckDistance", &C::groundCheckDistance)
        .field("currentGroundCheckDistance", &C::currentGroundCheckDistance)
        .field("grounded", &C::grounded)
        .field("groundNormal", &C::groundNormal)
        .field("groundedPosition", &C::groundedPosition)
        .event("onGrounded", &C::onGrounded)
        .event("onAirborne", &C::onAirborne)
        .event("onJump", &C::onJump)
        .operation("Jump", &C::Jump)
        .operation("ActivateJetpack", &C::ActivateJetpack)
        .operation("DeactivateJetpack", &C::DeactivateJetpack)
        .operation("SetRunning", &C::SetRunning)
        .operation("SetReversing", &C::SetReversing)
        .operation("SetInputEnabled", &C::SetInputEnabled)
        .operation("SetMovementModifier", &C::SetMovementModifier)
        .operation("SetJetpackingEnabled", &C::SetJetpackingEnabled);
}

}  // namespace Halden::Skirmish
