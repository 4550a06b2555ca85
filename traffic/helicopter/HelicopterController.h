#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
class Rigidbody;
}  // namespace engine

/// The police helicopter of the wanted level. Each time its object is shown it flies from where it
/// stands to `target` and circles above it at `orbitHeight` and `orbitRadius`, looking ahead with
/// sphere casts to climb over or steer round buildings, its searchlight on the target.
///
/// It moves a kinematic body (or, without one, its node) at a velocity of its own, changed by at
/// most `acceleration` per second: the orbit is held to the metre whatever pushes against it, and
/// dynamic bodies it meets are pushed aside. The rotors spin and the body banks and pitches with
/// the motion; neither affects the flight.
class HelicopterController : public engine::Component {
public:
    enum class Phase { Idle, Approaching, Circling };

    engine::Ref<engine::Node> target;
    /// Without a `target` it takes the first active node with this tag (the player's robot), each
    /// time it is shown and, while it finds none, once a second.
    std::string targetTag = "Player";
    float orbitHeight = 30.0f;    ///< above the target, metres
    float orbitRadius = 25.0f;    ///< metres
    float orbitSpeed = 12.0f;     ///< along the circle, m/s
    float cruiseSpeed = 22.0f;    ///< top horizontal speed on the way in, m/s
    float climbRate = 8.0f;       ///< m/s
    float descentRate = 5.0f;     ///< m/s
    float acceleration = 9.0f;    ///< m/s^2, the most the velocity changes per second
    float hullRadius = 6.0f;      ///< a sphere round the body that never touches anything, metres
    float clearance = 8.0f;       ///< radius of the look-ahead sphere, metres (more than the hull's)
    float lookAheadTime = 2.0f;   ///< seconds of flight the look-ahead reaches
    float minLookAhead = 15.0f;   ///< metres
    float floorClearance = 8.0f;  ///< the least height kept over whatever is below, metres
    bool clockwise = false;       ///< the way round, seen from above
    engine::Ref<engine::Node> mainRotor;
    engine::Ref<engine::Node> tailRotor;
    float mainRotorSpeed = 1440.0f;  ///< degrees per second about the rotor's up axis
    float tailRotorSpeed = 2600.0f;  ///< degrees per second about the rotor's right axis
    /// Turned every step so that its forward axis points at the target.
    engine::Ref<engine::Node> searchlight;
    /// The light cone under the searchlight: a unit-long cone along its forward axis, scaled to
    /// reach the target (at most `beamMaxLength`).
    engine::Ref<engine::Node> beam;
    float beamMaxLength = 90.0f;

    Phase phase() const { return phase_; }
    bool isCircling() const { return phase_ == Phase::Circling; }
    const glm::vec3& velocity() const { return velocity_; }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void physicsStep() override;
    void afterPhysicsStep() override;
    void update() override;
    void afterUpdate() override;

    static void describe(engine::Schema<HelicopterController>& s);

private:
    /// Where the flight wants to go this step, before looking ahead.
    glm::vec3 guidanceVelocity(const glm::vec3& position, const glm::vec3& targetPosition) const;
    /// `desired` changed so that the next seconds of flight stay clear of what the casts find.
    glm::vec3 avoidObstacles(const glm::vec3& position, glm::vec3 desired) const;
    /// `desired` with its speed along the present velocity held to what can still stop in time.
    glm::vec3 keepStoppingDistance(const glm::vec3& position, glm::vec3 desired) const;
    /// Whether a sphere of `clearance` moves `distance` along `direction` without touching anything
    /// but this helicopter and triggers; `hitDistance` is where it touched.
    bool pathClear(const glm::vec3& from, const glm::vec3& direction, float distance,
                   float& hitDistance) const;
    /// Where the step's `move` from `position` ends, slid along whatever the hull would touch.
    glm::vec3 slide(glm::vec3 position, glm::vec3 move);
    glm::quat attitude(const glm::vec3& acceleration, float dt);
    void moveTo(const glm::vec3& position, const glm::quat& rotation);
    void updatePhase(const glm::vec3& position, const glm::vec3& targetPosition);
    void aimSearchlight();
    /// The target, looked up by tag when none is set.
    engine::Node* currentTarget();

    engine::Ref<engine::Rigidbody> body_;
    Phase phase_ = Phase::Idle;
    glm::vec3 velocity_{0.0f};
    glm::vec3 targetVelocity_{0.0f};
    glm::vec3 lastTargetPosition_{0.0f};
    bool haveTargetPosition_ = false;
    float yaw_ = 0.0f;  ///< heading, degrees about world up
    float mainRotorAngle_ = 0.0f;
    float tailRotorAngle_ = 0.0f;
    bool warnedNoTarget_ = false;
    float targetSearchWait_ = 0.0f;  ///< seconds until the next look for a tagged target
};
