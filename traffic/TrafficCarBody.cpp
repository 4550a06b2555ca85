/*
 * Turns driving data into a car's visible pose and collects events as flags for its owner.
 * Collisions and the Damageable's callback only set bumped_ and destroyed_, which the owner polls
 * through takeBump() and destroyed(). drive() places the body and rolls the wheels, and burn()
 * applies the wreck's look once. prepare() must run before a body is reused, since it clears those
 * flags and re-arms burn().
 */
#include "traffic/TrafficCarBody.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "combat/Damageable.h"
#include "combat/Vehicle.h"
#include "combat/projectiles/ObjectInstantiator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Collision.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/render/scene/ModelRenderer.h"

namespace traffic {

void TrafficCarBody::onCreate() {
    rigidbody_ = node()->getComponent<engine::Rigidbody>();
    if (damageable) damageable->onDestroyed.add(this, &TrafficCarBody::onDestroyed);
}

void TrafficCarBody::onCollisionEnter(const engine::Collision& collision) {
    // Bumps stay latched until takeBump() reads them, so several hits between two reads count as
    // one.
    if (destroyed_ || !collision.rigidbody) return;
    // A mech (anything driven as a vehicle) walking or flying into the car; props do not count.
    const engine::Node* other = collision.rigidbody->node();
    if (other && other->getComponent<Halden::Skirmish::Vehicle>()) bumped_ = true;
}

void TrafficCarBody::prepare(const glm::vec4& colour) {
    destroyed_ = false;
    burnt_ = false;
    bumped_ = false;
    wheelAngle_ = 0.0f;
    if (body) body->material.setColor(colour);
    // Restored only when it was destroyed; a merely damaged car keeps its damage here.
    if (damageable && damageable->Destroyed()) damageable->Restore(true);
}

void TrafficCarBody::turnWheel(engine::Node* wheel, float steer) const {
    if (!wheel) return;
    const glm::quat yaw = glm::angleAxis(steer, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat roll = glm::angleAxis(wheelAngle_, glm::vec3(1.0f, 0.0f, 0.0f));
    // Roll is applied first, about the axle, then yaw; swapped, the steering axis would tumble
    // with the rolling wheel.
    wheel->setLocalRotation(yaw * roll);
}

void TrafficCarBody::drive(const glm::vec3& position, const glm::vec3& heading, float rolled,
                           float curvature) {
    // Yaw is measured from +z: heading (0,0,1) gives 0, (1,0,0) gives a quarter turn.
    const glm::quat rotation = glm::angleAxis(std::atan2(heading.x, heading.z), glm::vec3(0.0f, 1.0f, 0.0f));
    if (rigidbody_ && rigidbody_->isKinematic()) {
        rigidbody_->MovePosition(position);
        rigidbody_->MoveRotation(rotation);
    } else {
        node()->setPositionAndRotation(position, rotation);
    }
    // Arc over radius: 0.68 m on a 0.34 m wheel adds 2 radians. Wrapping at a full turn keeps the
    // float precise on long drives.
    if (wheelRadius > 0.0f) wheelAngle_ = std::fmod(wheelAngle_ + rolled / wheelRadius, 6.2831853f);
    // The front wheels point along the path: a bicycle model's steering angle for this curvature.
    const float steer = std::atan(wheelBase * curvature);
    turnWheel(wheelFrontLeft.get(), steer);
    turnWheel(wheelFrontRight.get(), steer);
    turnWheel(wheelRearLeft.get(), 0.0f);
    turnWheel(wheelRearRight.get(), 0.0f);
}

void TrafficCarBody::burn() {
    // Repeated calls must not set off the explosion again; prepare() re-arms it.
    if (burnt_) return;
    burnt_ = true;
    if (body) body->material.setColor(burntColour);
    if (wreck) wreck->InstantiateAll();
}

void TrafficCarBody::honk() {
    if (horn && !destroyed_) horn->Play();
}

void TrafficCarBody::describe(engine::Schema<TrafficCarBody>& s) {
    s.field("wheelFrontLeft", &TrafficCarBody::wheelFrontLeft)
        .field("wheelFrontRight", &TrafficCarBody::wheelFrontRight)
        .field("wheelRearLeft", &TrafficCarBody::wheelRearLeft)
        .field("wheelRearRight", &TrafficCarBody::wheelRearRight)
        .field("wheelRadius", &TrafficCarBody::wheelRadius)
        .field("wheelBase", &TrafficCarBody::wheelBase)
        .field("damageable", &TrafficCarBody::damageable)
        .field("wreck", &TrafficCarBody::wreck)
        .field("horn", &TrafficCarBody::horn)
        .field("body", &TrafficCarBody::body)
        .field("burntColour", &TrafficCarBody::burntColour);
}

}  // namespace traffic
