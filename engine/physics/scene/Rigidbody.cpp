/*
 * Passes a body's settings, state and motion on to the physics world while the body exists there,
 * and falls back on its own fields or its node otherwise. Enabling hands the component to the
 * PhysicsService, disabling or destroying it takes it back out, and world() tells the other
 * methods which case holds. Pose changes also leave a pending request, which the service's next
 * step lets win over the node's pose and then clears.
 */
#include "engine/physics/scene/Rigidbody.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/scene/PhysicsService.h"

namespace engine {

// Covers a component destroyed while its body still exists; the flag tells the service that this
// is destruction, where onDisable passes false.
Rigidbody::~Rigidbody() {
    if (service_) service_->removeBody(*this, true);
}

// Null means there is no body, and then body_ must not be used; callers test this result first.
physics::PhysicsWorld* Rigidbody::world() const {
    return service_ ? &service_->world() : nullptr;
}

// Without a runtime, or with one that has no physics service, the component stays out of the world
// and its setters go on working on the fields.
void Rigidbody::onEnable() {
    Runtime* rt = runtime();
    if (PhysicsService* s = rt ? rt->service<PhysicsService>() : nullptr) s->addBody(*this);
}

void Rigidbody::onDisable() {
    if (service_) service_->removeBody(*this, false);
}

// ---- Settings -------------------------------------------------------------------------------------------
// With a body the world validates and keeps the value; the field mirrors what it accepted.

void Rigidbody::setMass(float mass) {
    if (auto* w = world()) {
        w->setMass(body_, mass);
        mass_ = w->mass(body_);
    } else {
        // There is no world to ask here, so the field takes the value as given.
        mass_ = mass;
    }
}

void Rigidbody::setDrag(float drag) {
    if (auto* w = world()) {
        w->setDrag(body_, drag);
        drag_ = w->drag(body_);
    } else {
        drag_ = drag;
    }
}

void Rigidbody::setAngularDrag(float angularDrag) {
    if (auto* w = world()) {
        w->setAngularDrag(body_, angularDrag);
        angularDrag_ = w->angularDrag(body_);
    } else {
        angularDrag_ = angularDrag;
    }
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    if (auto* w = world()) w->setUseGravity(body_, use);
}

void Rigidbody::setIsKinematic(bool kinematic) {
    // The field also steers the service's step: a moved node teleports a dynamic body but gives a
    // kinematic one a target to move to.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (auto* w = world()) {
        w->setBodyType(body_, kinematic ? physics::BodyType::Kinematic : physics::BodyType::Dynamic);
    }
}

void Rigidbody::setNeverSleeps(bool never) {
    neverSleeps_ = never;
    if (auto* w = world()) w->setNeverSleeps(body_, never);
}

void Rigidbody::notePoseSet() {
    // Set by a physicsStep hook, the pose is part of that step's motion (the character motor keeps
    // a walking body on the ground this way every step); set anywhere else (update, a contact hook,
    // between frames) it is a placement, shown there at once.
    const Runtime* rt = runtime();
    // Needs a body, since service_ is dereferenced. The service keeps stepping_ true for its whole
    // fixedStep, event dispatch included, so a contact hook counts as a placement although it runs
    // inside the fixed step.
    const bool stepMotion = rt && rt->time().inFixedStep && !service_->stepping_;
    if (!stepMotion) stepPoses_.teleported();
}

void Rigidbody::setInterpolation(RigidbodyInterpolation interpolation) {
    // Setting the same mode again must not throw away the recorded step poses.
    if (interpolation == interpolation_) return;
    interpolation_ = interpolation;
    stepPoses_.forget();
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (auto* w = world()) w->setConstraints(body_, constraints);
}

// ---- State ----------------------------------------------------------------------------------------------

glm::vec3 Rigidbody::velocity() const {
    auto* w = world();
    return w ? w->velocity(body_) : velocity_;
}

// With a body the world holds the velocity and velocity_ is left alone, so read it through
// velocity() and not from the field.
void Rigidbody::setVelocity(const glm::vec3& velocity) {
    if (auto* w = world()) {
        w->setVelocity(body_, velocity);
    } else {
        velocity_ = velocity;
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    auto* w = world();
    return w ? w->angularVelocity(body_) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& angularVelocity) {
    if (auto* w = world()) {
        w->setAngularVelocity(body_, angularVelocity);
    } else {
        angularVelocity_ = angularVelocity;
    }
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    auto* w = world();
    return w ? w->pointVelocity(body_, worldPoint) : velocity_;
}

// Between a pose change and the end of the next step this can differ from the node's position,
// because the node is written after the world has stepped.
glm::vec3 Rigidbody::position() const {
    auto* w = world();
    return w ? w->bodyPose(body_).position : node()->position();
}

glm::quat Rigidbody::rotation() const {
    auto* w = world();
    return w ? w->bodyPose(body_).rotation : node()->rotation();
}

void Rigidbody::setPosition(const glm::vec3& position) {
    auto* w = world();
    if (!w) {
        node()->setPosition(position);
        return;
    }
    // Starts from the current pose so that the rotation survives a change of position.
    physics::Pose pose = w->bodyPose(body_);
    pose.position = position;
    w->setBodyPose(body_, pose);
    notePoseSet();
    // A first request takes the full pose; a later one replaces just its own part, so a rotation
    // already requested stays in the target.
    if (!moveRequested_) moveTarget_ = pose;
    moveTarget_.position = position;
    // Makes the next step ignore the node's own pose and write the body's pose back, even for a
    // kinematic body, which is otherwise skipped there.
    moveRequested_ = true;
}

void Rigidbody::setRotation(const glm::quat& rotation) {
    auto* w = world();
    if (!w) {
        node()->setRotation(rotation);
        return;
    }
    physics::Pose pose = w->bodyPose(body_);
    // A rotation must have unit length: (w 2, 0, 0, 0) becomes (w 1, 0, 0, 0).
    pose.rotation = glm::normalize(rotation);
    w->setBodyPose(body_, pose);
    notePoseSet();
    if (!moveRequested_) moveTarget_ = pose;
    moveTarget_.rotation = pose.rotation;
    moveRequested_ = true;
}

glm::vec3 Rigidbody::centerOfMass() const {
    auto* w = world();
    // The automatic centre comes from the world, so without a body and without a set centre the
    // node's origin stands in.
    return w ? w->centerOfMass(body_) : centerOfMass_.value_or(glm::vec3(0.0f));
}

void Rigidbody::setCenterOfMass(const glm::vec3& localCenter) {
    // An empty optional means the automatic centre, which keeps it distinct from a centre set to
    // exactly zero.
    centerOfMass_ = localCenter;
    if (auto* w = world()) w->setCenterOfMass(body_, localCenter);
}

void Rigidbody::resetCenterOfMass() {
    centerOfMass_.reset();
    if (auto* w = world()) w->resetCenterOfMass(body_);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    auto* w = world();
    return w ? w->worldCenterOfMass(body_) : node()->transformPoint(centerOfMass_.value_or(glm::vec3(0.0f)));
}

glm::vec3 Rigidbody::inertiaTensor() const {
    auto* w = world();
    return w ? w->inertiaTensor(body_) : glm::vec3(0.0f);
}

// ---- Forces and motion ----------------------------------------------------------------------------------

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (auto* w = world()) w->addForce(body_, force, mode);
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    // Turns the force into world axes with the rotation at the time of the call: for a body turned
    // 90 degrees about y, (0, 0, 5) becomes (5, 0, 0). Turning the body afterwards does not
    // redirect it.
    if (auto* w = world()) w->addForce(body_, w->bodyPose(body_).rotation * force, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (auto* w = world()) w->addForceAtPosition(body_, force, worldPoint, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (auto* w = world()) w->addTorque(body_, torque, mode);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    if (auto* w = world()) w->addTorque(body_, w->bodyPose(body_).rotation * torque, mode);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    auto* w = world();
    // Without a body the request is dropped, unlike setPosition, which then moves the node.
    if (!w) return;
    if (!moveRequested_) moveTarget_ = w->bodyPose(body_);
    moveTarget_.position = position;
    moveRequested_ = true;
    w->movePose(body_, moveTarget_);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    auto* w = world();
    if (!w) return;
    // A kinematic body has not moved yet when a second request arrives. After MovePosition to (1,
    // 0, 0) from the origin, reading the body's pose again would put the target back at the
    // origin; keeping moveTarget_ sends both parts to movePose.
    if (!moveRequested_) moveTarget_ = w->bodyPose(body_);
    moveTarget_.rotation = glm::normalize(rotation);
    moveRequested_ = true;
    w->movePose(body_, moveTarget_);
}

void Rigidbody::WakeUp() {
    if (auto* w = world()) w->wakeUp(body_);
}

void Rigidbody::Sleep() {
    if (auto* w = world()) w->sleep(body_);
}

bool Rigidbody::IsSleeping() const {
    auto* w = world();
    return w && w->isSleeping(body_);
}

// The fields are bound to the members directly, not through the setters, so a value stored this
// way does not reach an existing body by itself. Velocities and the centre of mass are not content
// fields.
void Rigidbody::describe(Schema<Rigidbody>& s) {
    s.field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("neverSleeps", &Rigidbody::neverSleeps_)
        .field("constraints", &Rigidbody::constraints_)
        .field("interpolation", &Rigidbody::interpolation_)
        .operation("WakeUp", &Rigidbody::WakeUp)
        .operation("Sleep", &Rigidbody::Sleep);
}

}  // namespace engine
