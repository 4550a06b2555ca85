/*
 * Runs a raycast vehicle on top of the node's Rigidbody. The physics step mounts the vehicle when
 * needed and advances it, and the step after it copies wheel poses onto the wheel nodes. Control
 * values live in this component as well as in the mounted vehicle, so they can be set before
 * mounting and survive a remount. Dropping the vehicle pointer is what makes the next step build a
 * fresh one.
 */
#include "engine/physics/scene/VehicleBody.h"

#include "engine/content/Schema.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/Rigidbody.h"

namespace engine {

void VehicleWheel::describe(Schema<VehicleWheel>& s) {
    s.field("node", &VehicleWheel::node)
        .field("position", &VehicleWheel::position)
        .field("radius", &VehicleWheel::radius)
        .field("steers", &VehicleWheel::steers)
        .field("driven", &VehicleWheel::driven);
}

physics::SuspensionSettings VehicleSuspension::settings() const {
    physics::SuspensionSettings out;
    out.restLength = restLength;
    out.travel = travel;
    out.stiffness = stiffness;
    out.compressionDamping = compressionDamping;
    out.relaxationDamping = relaxationDamping;
    out.grip = grip;
    out.rollInfluence = rollInfluence;
    return out;
}

void VehicleSuspension::describe(Schema<VehicleSuspension>& s) {
    s.field("restLength", &VehicleSuspension::restLength)
        .field("travel", &VehicleSuspension::travel)
        .field("stiffness", &VehicleSuspension::stiffness)
        .field("compressionDamping", &VehicleSuspension::compressionDamping)
        .field("relaxationDamping", &VehicleSuspension::relaxationDamping)
        .field("grip", &VehicleSuspension::grip)
        .field("rollInfluence", &VehicleSuspension::rollInfluence);
}

VehicleBody::VehicleBody() = default;
VehicleBody::~VehicleBody() = default;

// Returns at once while a vehicle exists, so it can be called every step. Otherwise the Rigidbody
// is looked up again, and a missing body, service or world membership just means another try at
// the next step.
bool VehicleBody::mount() {
    if (vehicle_) return true;
    body_ = node()->getComponent<Rigidbody>();
    PhysicsService* physics = PhysicsService::current();
    if (!body_ || !physics || !body_->inWorld()) return false;
    body_->setMass(mass_);
    // Rebuilt from empty, since a remount would otherwise append the wheels a second time. Later
    // edits to the wheel list reach the vehicle only through a new mount.
    descs_.clear();
    for (const VehicleWheel& w : wheels_)
        descs_.push_back({w.position, w.radius, w.steers, w.driven});
    vehicle_ = std::make_unique<physics::RaycastVehicle>(physics->world(), body_->bodyId(), descs_,
                                                         suspension_.settings());
    if (!vehicle_->valid()) {
        log::error("VehicleBody on '{}': the Rigidbody must be dynamic", node()->name());
        vehicle_.reset();
        return false;
    }
    // A new vehicle has not seen the setters' earlier calls, so the stored controls are handed
    // over here.
    vehicle_->setEngineForce(engineForce_);
    vehicle_->setBrake(brake_);
    vehicle_->setSteering(steering_);
    return true;
}

void VehicleBody::setEngineForce(float newtons) {
    engineForce_ = newtons;
    if (vehicle_) vehicle_->setEngineForce(newtons);
}

void VehicleBody::setBrake(float newtons) {
    brake_ = newtons;
    if (vehicle_) vehicle_->setBrake(newtons);
}

void VehicleBody::setSteering(float radians) {
    steering_ = radians;
    if (vehicle_) vehicle_->setSteering(radians);
}

void VehicleBody::physicsStep() {
    if (!mount()) return;
    // The body may have left the world and come back as another body.
    if (vehicle_->chassis() != body_->bodyId()) {
        // mount() returns early while a vehicle exists, so the old one must go first for it to
        // bind to the new body id.
        vehicle_.reset();
        if (!mount()) return;
    }
    vehicle_->update(Time::fixedDeltaTime());
}

void VehicleBody::afterPhysicsStep() {
    if (!vehicle_) return;
    // The list can be resized through wheels() after mounting, so both counts bound the loop: with
    // 4 mounted wheels and 3 entries left, it stops after index 2.
    for (int i = 0; i < vehicle_->wheelCount() && i < static_cast<int>(wheels_.size()); ++i) {
        Node* wheel = wheels_[i].node.get();
        if (!wheel) continue;
        const physics::Pose pose = vehicle_->wheelLocalPose(i);
        wheel->setLocalPosition(pose.position);
        wheel->setLocalRotation(pose.rotation);
    }
}

void VehicleBody::onDisable() {
    // The stored controls stay, and the next physics step mounts again with them.
    vehicle_.reset();
}

void VehicleBody::describe(Schema<VehicleBody>& s) {
    s.field("wheels", &VehicleBody::wheels_)
        .field("suspension", &VehicleBody::suspension_)
        .field("mass", &VehicleBody::mass_);
}

void registerVehicleTypes() {
    TypeRegistry& r = TypeRegistry::instance();
    // The component is registered last, so finding it means the two structs are already in.
    if (r.find("VehicleBody")) return;
    r.registerStruct<VehicleWheel>("VehicleWheel");
    r.registerStruct<VehicleSuspension>("VehicleSuspension");
    r.registerComponent<VehicleBody>("VehicleBody");
}

}  // namespace engine
