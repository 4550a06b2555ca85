#pragma once
// A physics body on a node: dynamic bodies are simulated and write their pose to the node after each
// step; kinematic bodies follow their node (or MovePosition / MoveRotation) and push dynamic bodies.
//
// Every solid collider on the node and below it (down to the next Rigidbody) is part of the body's
// compound shape; triggers in that range follow the body. The body exists in the physics world while the
// component is enabled and its node active; disabling or destroying it leaves its colliders as static
// geometry (or hands them to the next Rigidbody above).
//
// Drag, applied once per step before integration (see engine/physics/BodyDesc.h):
//   v' = (v + dv) / (1 + drag * dt),   w' = (w + dw) / (1 + angularDrag * dt)
// where dv, dw are gravity plus everything added with AddForce / AddTorque since the last step.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/Ids.h"
#include "engine/physics/scene/detail/StepPoses.h"

namespace engine::physics {
class PhysicsWorld;
}

namespace engine {

template <class T>
class Schema;
class Collider;
class PhysicsService;

using ForceMode = physics::ForceMode;
/// Axes a body may not move along or turn about, in world axes; combine with `|`.
using RigidbodyConstraints = physics::BodyConstraints;
/// How a body is shown by frames between physics steps: at its last step pose (None), between its last
/// two step poses by how far the frame is towards the next step (Interpolate: smooth, a step behind), or
/// carried on past the last one at the same pace (Extrapolate: up to date, overshoots at a stop). Only
/// what is drawn differs: game code and the world always see the step pose.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    // ---- Settings (content fields). Setters apply at once when the body exists. -------------------

    /// Kilograms, > 0 and finite.
    float mass() const { return mass_; }
    void setMass(float mass);
    /// >= 0; see the formula at the top of this file.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float angularDrag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    /// A kinematic body follows its node; switching it off hands the body to the simulation, keeping
    /// its pose and velocity.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    /// Zeroes the newly frozen velocity components and wakes the body.
    void setConstraints(RigidbodyConstraints constraints);
    /// A body that never sleeps is simulated every step however still it is (content "neverSleeps").
    bool neverSleeps() const { return neverSleeps_; }
    void setNeverSleeps(bool never);
    /// Default Interpolate (content "interpolation").
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void setInterpolation(RigidbodyInterpolation interpolation);

    // ---- State ------------------------------------------------------------------------------------

    /// World velocity of the centre of mass (m/s). While the body does not exist: the velocity it will
    /// start with (the one it had when it last left the world, unless set since).
    glm::vec3 velocity() const;
    /// Dynamic bodies; frozen axes are zeroed. Wakes the body.
    void setVelocity(const glm::vec3& velocity);
    /// Rad/s in world axes.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& angularVelocity);
    /// Velocity of the body's material at a world point.
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    /// The body's frame in the world (its node's pose as of the last step, or as set here).
    glm::vec3 position() const;
    glm::quat rotation() const;
    /// Teleports the body (velocities kept; a kinematic body gets no velocity from it). The node follows
    /// after the next step; the body's pose wins over a move of the node in the same frame, whether
    /// the node moved before or after this call. Set by a physicsStep hook it is that step's motion,
    /// which frames between steps show as such; set anywhere else it is a placement, shown at once
    /// without gliding from the old pose.
    void setPosition(const glm::vec3& position);
    void setRotation(const glm::quat& rotation);

    /// In the body's frame: the one set here, else the volume-weighted centre of its solid colliders.
    glm::vec3 centerOfMass() const;
    void setCenterOfMass(const glm::vec3& localCenter);
    /// Back to the automatic centre.
    void resetCenterOfMass();
    glm::vec3 worldCenterOfMass() const;
    /// Principal moments of inertia (kg m^2); zero before the body exists.
    glm::vec3 inertiaTensor() const;

    // ---- Forces and motion (no effect before the body exists) -------------------------------------

    /// World axes; applied during the next step (see ForceMode). Dynamic bodies only; wakes the body.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// `force` in the body's own axes.
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// AddForce at the centre of mass plus the torque (worldPoint - centre) x force.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    /// World axes.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// `torque` in the body's own axes.
    void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// Kinematic bodies move there during the next step, pushing dynamic bodies on the way, and their
    /// node follows after it; dynamic bodies are placed there at once. Position and rotation requests
    /// of one step combine.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void WakeUp();
    /// Puts a dynamic body to sleep now (velocities zeroed); anything touching it wakes it.
    void Sleep();
    bool IsSleeping() const;

    // ---- World link -------------------------------------------------------------------------------

    /// True while the body exists in a physics world.
    bool inWorld() const { return service_ != nullptr; }
    /// The world body, or the null id.
    physics::BodyId bodyId() const { return body_; }
    /// The colliders that currently belong to this body, in the order they joined.
    const std::vector<Collider*>& colliders() const { return colliders_; }

    void onEnable() override;
    void onDisable() override;

    static void describe(Schema<Rigidbody>& s);

private:
    friend class PhysicsService;

    physics::PhysicsWorld* world() const;
    /// setPosition / setRotation on a body in the world: a placement starts its step poses afresh.
    void notePoseSet();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool neverSleeps_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::Interpolate;
    std::optional<glm::vec3> centerOfMass_;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};

    // Kept by PhysicsService while the body exists.
    PhysicsService* service_ = nullptr;
    physics::BodyId body_;
    int index_ = -1;
    int depth_ = 0;
    /// The node's pose version the world has seen (pushed or written back).
    std::uint32_t syncedVersion_ = 0;
    /// The pose last written to or read from the node.
    physics::Pose syncedPose_;
    /// MovePosition / MoveRotation / setPosition since the last step: the world pose wins over the node.
    bool moveRequested_ = false;
    physics::Pose moveTarget_;
    /// The node's poses after the last two steps, for frames between steps.
    physics::detail::StepPoses stepPoses_;
    /// While a present shows nodes elsewhere: the node stood where the world last saw it.
    bool syncedBeforePresent_ = false;
    std::vector<Collider*> colliders_;
};

}  // namespace engine
