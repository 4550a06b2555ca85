/*
 * Turns the stored inputs into torque and thrust on a rigidbody at each physics step, in the
 * body's local axes. Steering is scaled by forward speed or by a boost coefficient, while movement
 * and boost add up to one capped force. The speed estimates use the same forces and cap together
 * with the body's mass and drag, and the steering scale in turn relies on them.
 */
#include "combat/missiles/VehicleEngines3D.h"

#include <algorithm>
#include <cmath>

#include "engine/content/CodecJson.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Rigidbody.h"

namespace Halden::Skirmish {

void VehicleEngines3D::SetRigidbodyKinematic(bool isKinematic) {
    if (m_rigidbody) m_rigidbody->setIsKinematic(isKinematic);
}

// Sets up a body that suits this flight model: no gravity to hold up against, and drag above zero
// so that constant thrust leads to a finite speed.
void VehicleEngines3D::reset() {
    m_rigidbody = engine::Ref<engine::Rigidbody>(node()->getComponent<engine::Rigidbody>());
    if (!m_rigidbody) return;
    m_rigidbody->setUseGravity(false);
    m_rigidbody->setMass(1.0f);
    m_rigidbody->setDrag(3.0f);
    m_rigidbody->setAngularDrag(4.0f);
}

void VehicleEngines3D::onCreate() {
    Engines::onCreate();
    // A body assigned beforehand is kept; the search on this node only fills an empty reference.
    if (!m_rigidbody) m_rigidbody = engine::Ref<engine::Rigidbody>(node()->getComponent<engine::Rigidbody>());
}

void VehicleEngines3D::onStart() {
    Engines::onStart();
    // The available forces are separate copies, so they can vary in flight while the defaults stay
    // as the reference for GetDefaultMaxSpeedByAxis.
    availableMovementForces = defaultMovementForces;
    availableSteeringForces = defaultSteeringForces;
    availableBoostForces = defaultBoostForces;
}

// Steady speed at which drag balances the force: 300 with mass 1 and drag 3 gives 100. Without a
// body, or with mass or drag at zero, there is no such speed and the result is 0, which also
// avoids a division by zero.
float VehicleEngines3D::GetSpeedFromForce(float force) const {
    if (!m_rigidbody || m_rigidbody->mass() <= 0.0f || m_rigidbody->drag() <= 0.0f) return 0.0f;
    return force / m_rigidbody->mass() / m_rigidbody->drag();
}

glm::vec3 VehicleEngines3D::speedsFor(const glm::vec3& movement, const glm::vec3& boost,
                                      bool withBoost) const {
    // The cap works per axis and only from above, as in physicsStep, so the estimate matches the
    // thrust really applied.
    const glm::vec3 force = glm::min(withBoost ? movement + boost : movement, maxMovementForces);
    return {GetSpeedFromForce(force.x), GetSpeedFromForce(force.y), GetSpeedFromForce(force.z)};
}

glm::vec3 VehicleEngines3D::GetDefaultMaxSpeedByAxis(bool withBoost) const {
    return speedsFor(defaultMovementForces, defaultBoostForces, withBoost);
}

glm::vec3 VehicleEngines3D::GetCurrentMaxSpeedByAxis(bool withBoost) const {
    return speedsFor(availableMovementForces, availableBoostForces, withBoost);
}

float VehicleEngines3D::steeringFactor() const {
    // Forward boost replaces the speed curve altogether with a fixed coefficient.
    if (boostInputs.z > 0.5f) return boostSteeringCoefficient;
    const float maxForward = GetCurrentMaxSpeedByAxis(false).z;
    // Avoids dividing by zero and leaves steering unscaled. A missing body also gives 0 here, so
    // the velocity below is read only when there is one.
    if (std::abs(maxForward) < 1e-6f) return 1.0f;
    // The inverse rotation brings the world velocity into local axes, where z is forward.
    const float forwardSpeed = (glm::inverse(node()->rotation()) * m_rigidbody->velocity()).z;
    // The curve is read at the fraction of top speed without boost: 25 of 100 reads it at 0.25.
    // Flying backwards counts the same as forwards, and anything above top speed reads the end at
    // 1.
    return steeringBySpeedCurve.evaluate(std::clamp(std::abs(forwardSpeed / maxForward), 0.0f, 1.0f));
}

void VehicleEngines3D::physicsStep() {
    if (!enginesActivated || !m_rigidbody) return;
    const float k = steeringFactor();
    // Acceleration mode leaves the body's inertia out, so turning feels the same whatever its
    // mass; the thrust below does depend on mass.
    m_rigidbody->AddRelativeTorque(k * steeringInputs * availableSteeringForces,
                                   engine::ForceMode::Acceleration);

    // Works on a copy, so boosting never alters the stored movement inputs.
    glm::vec3 thrust = movementInputs;
    if (applyMovementForcesDuringBoost) {
        for (int axis = 0; axis < 2; ++axis) {
            if (boostInputs[axis] > 0.5f) {
                // Boost on a sideways or vertical axis pushes movement to full in the direction
                // already held: -0.2 becomes -1, while 0 counts as positive. The limits still
                // apply.
                const float sign = thrust[axis] < 0.0f ? -1.0f : 1.0f;
                thrust[axis] = std::clamp(sign, minMovementInputs[axis], maxMovementInputs[axis]);
            }
        }
        if (boostInputs.z > 0.5f) thrust.z = std::clamp(1.0f, minMovementInputs.z, maxMovementInputs.z);
    }
    const glm::vec3 force =
        glm::min(thrust * availableMovementForces + boostInputs * availableBoostForces, maxMovementForces);
    m_rigidbody->AddRelativeForce(force, engine::ForceMode::Force);
}

void VehicleEngines3D::describe(engine::Schema<VehicleEngines3D>& s) {
    s.base<Engines>()
        .field("defaultMovementForces", &VehicleEngines3D::defaultMovementForces)
        .field("defaultSteeringForces", &VehicleEngines3D::defaultSteeringForces)
        .field("defaultBoostForces", &VehicleEngines3D::defaultBoostForces)
        .field("applyMovementForcesDuringBoost", &VehicleEngines3D::applyMovementForcesDuringBoost)
        .field("maxMovementForces", &VehicleEngines3D::maxMovementForces)
        .field("maxSteeringForces", &VehicleEngines3D::maxSteeringForces)
        .field("steeringBySpeedCurve", &VehicleEngines3D::steeringBySpeedCurve)
        .field("boostSteeringCoefficient", &VehicleEngines3D::boostSteeringCoefficient)
        .field("m_rigidbody", &VehicleEngines3D::m_rigidbody);
}

}  // namespace Halden::Skirmish
