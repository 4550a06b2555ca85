#pragma once

#include "combat/missiles/Engines.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace Halden::Skirmish {

/// A flight engine: every physics step it turns the steering inputs into angular acceleration
/// and the thrust and boost inputs into force, in the body's own frame.
class VehicleEngines3D : public Engines {
public:
    glm::vec3 defaultMovementForces{200.0f, 200.0f, 300.0f};
    glm::vec3 defaultSteeringForces{8.0f, 8.0f, 18.0f};
    glm::vec3 defaultBoostForces{200.0f, 200.0f, 300.0f};
    glm::vec3 availableMovementForces{0.0f};
    glm::vec3 availableSteeringForces{0.0f};
    glm::vec3 availableBoostForces{0.0f};
    bool applyMovementForcesDuringBoost = true;
    glm::vec3 maxMovementForces{400.0f, 400.0f, 600.0f};
    /// Reported as the engine's agility; not applied as a cap.
    glm::vec3 maxSteeringForces{8.0f, 8.0f, 18.0f};
    engine::anim::AnimationCurve steeringBySpeedCurve =
        engine::anim::AnimationCurve::linear(0.0f, 1.0f, 1.0f, 1.0f);
    float boostSteeringCoefficient = 1.0f;
    engine::Ref<engine::Rigidbody> m_rigidbody;

    const glm::vec3& AvailableMovementForces() const { return availableMovementForces; }
    const glm::vec3& AvailableSteeringForces() const { return availableSteeringForces; }
    const glm::vec3& AvailableBoostForces() const { return availableBoostForces; }
    const glm::vec3& MaxMovementForces() const { return maxMovementForces; }
    const glm::vec3& MaxSteeringForces() const { return maxSteeringForces; }

    virtual void SetRigidbodyKinematic(bool isKinematic);
    /// Finds the body and sets it up for flight: no gravity, mass 1, drag 3, angular drag 4.
    void reset() override;
    void onCreate() override;
    /// Switches on (when asked) and takes the default forces.
    void onStart() override;
    /// Top speed a force gives against the body's drag.
    virtual float GetSpeedFromForce(float force) const;
    glm::vec3 GetDefaultMaxSpeedByAxis(bool withBoost) const override;
    glm::vec3 GetCurrentMaxSpeedByAxis(bool withBoost) const override;
    void physicsStep() override;

    static void describe(engine::Schema<VehicleEngines3D>& s);

private:
    glm::vec3 speedsFor(const glm::vec3& movement, const glm::vec3& boost, bool withBoost) const;
    float steeringFactor() const;
};

}  // namespace Halden::Skirmish
