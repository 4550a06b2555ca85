#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Layers.h"
#include "mechs/GroundProbe.h"
#include "mechs/IJetpackMotor.h"

namespace engine {
class CapsuleCollider;
class Rigidbody;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// Raised on landing with the body's velocity at that moment.
using OnCharacterLandedEventHandler = engine::Event<glm::vec3>;

/// The physics character motor of every mech. Each physics step it probes for ground below the
/// body; on ground it drives the body's velocity along the slope and keeps the body on the ground
/// with gravity off, in the air it adds extra gravity and optional jetpack thrust. Both turn the
/// body by the rotation inputs. Other components drive it only through its input operations.
class RigidbodyCharacterController : public engine::Component, public IJetpackMotor {
public:
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    bool inputEnabled = true;
    float walkSpeed = 20.0f;
    float runSpeed = 35.0f;
    bool running = false;
    float movementSmoothing = 2.0f;
    float movementModifier = 1.0f;
    glm::vec3 movementInputs{0.0f};
    glm::vec3 velocity{0.0f};
    bool reversing = false;
    float turnSpeed = 1.0f;
    float turnSmoothing = 0.0f;
    glm::vec3 rotationInputs{0.0f};
    glm::vec3 angularVelocity{0.0f};
    float jumpForce = 1500.0f;
    bool jumping = false;
    float numGravityAddition = 5.0f;
    float jetPackForceUp = 75.0f;
    float jetPackForceForward = 20.0f;
    bool jetpacking = false;
    bool jetpackingEnabled = true;
    engine::physics::LayerMask groundMask = engine::physics::kDefaultQueryMask;
    float groundCheckDistance = 1.5f;
    float currentGroundCheckDistance = 1.5f;
    bool grounded = false;
    glm::vec3 groundNormal{0.0f, 1.0f, 0.0f};
    glm::vec3 groundedPosition{0.0f};
    OnCharacterLandedEventHandler onGrounded;
    engine::Event<> onAirborne;
    engine::Event<> onJump;

    engine::Rigidbody* Rigidbody() const;
    float WalkSpeed() const { return walkSpeed; }
    float RunSpeed() const { return runSpeed; }
    bool Running() const { return running; }
    const glm::vec3& MovementInputs() const { return movementInputs; }
    bool Reversing() const { return reversing; }
    const glm::vec3& RotationInputs() const { return rotationInputs; }
    bool Jumping() const { return jumping; }
    bool Jetpacking() const override { return jetpacking; }
    bool Grounded() const { return grounded; }
    bool JetpackingEnabled() const { return jetpackingEnabled; }
    void SetJetpackingEnabled(bool enabled) override { jetpackingEnabled = enabled; }

    /// Finds the body and capsule on the node and takes the probe length in use.
    void onCreate() override;
    void update() override;
    void physicsStep() override;

    virtual void SetMovementInputs(glm::vec3 inputs);
    virtual void SetRotationInputs(glm::vec3 inputs);
    virtual void Jump();
    virtual bool CanJump();
    virtual void ActivateJetpack();
    virtual void DeactivateJetpack();
    virtual void SetRunning(bool run);
    virtual void SetReversing(bool reverse);
    virtual void SetGrounded(bool isGrounded);
    virtual void CheckIsGrounded();
    virtual void GroundedMovement();
    void AirborneMovement();
    void SetInputEnabled(bool enabled);
    void SetMovementModifier(float modifier) { movementModifier = modifier; }

    /// Smoothing values below zero are taken as zero.
    void SetMovementSmoothing(float value) { movementSmoothing = value < 0.0f ? 0.0f : value; }
    void SetTurnSmoothing(float value) { turnSmoothing = value < 0.0f ? 0.0f : value; }

    static void describe(engine::Schema<RigidbodyCharacterController>& s);

protected:
    /// The body and capsule both exist: the motor can run.
    bool ready() const;

private:
    void Turn();

    GroundProbe probe_;
};

}  // namespace Halden::Skirmish
