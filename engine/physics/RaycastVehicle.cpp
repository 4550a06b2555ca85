// RaycastVehicle: Bullet's raycast vehicle on one of the world's rigid bodies, casting its wheels
// through the world's own queries.

#include "engine/physics/RaycastVehicle.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics {

using detail::toBt;
using detail::toGlm;

/// Wheel rays as world queries, passing over the chassis. Bullet only asks whether something was hit
/// (it treats the ground as fixed), so any non-null answer will do.
class RaycastVehicle::Raycaster final : public btVehicleRaycaster {
public:
    // Ignoring the chassis matters because the rays start at the mounts, which may lie inside the
    // car's own colliders. Triggers are skipped whatever the world default, so a wheel never rests
    // on one.
    Raycaster(PhysicsWorld& world, BodyId chassis, LayerMask mask) : world_(world) {
        filter_.mask = mask;
        filter_.triggers = TriggerInteraction::Ignore;
        filter_.ignoreBody = chassis;
    }

    // Turns Bullet's segment into a unit direction plus a length, and the hit distance back into a
    // fraction of that segment. With a rest length of 0.35 and a radius of 0.4 the ray is 0.75
    // long, so a hit at 0.6 gives 0.8.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const glm::vec3 a = toGlm(from), b = toGlm(to);
        const float length = glm::length(b - a);
        // Written as a negation so that a NaN length is rejected along with zero, before the
        // division below.
        if (!(length > 0.0f)) return nullptr;
        RaycastHit hit;
        if (!world_.raycast(Ray{a, (b - a) / length, length}, hit, filter_)) return nullptr;
        result.m_hitPointInWorld = toBt(hit.point);
        result.m_hitNormalInWorld = toBt(hit.normal);
        result.m_distFraction = hit.distance / length;
        return this;
    }

private:
    PhysicsWorld& world_;
    QueryFilter filter_;
};

// Members are destroyed in reverse order, so the vehicle goes before the raycaster it points to.
// The rigid body is borrowed from the world's record, not owned.
struct RaycastVehicle::Parts {
    btRigidBody* rigid = nullptr;
    std::unique_ptr<Raycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

// Copies the wheel descriptions, so the caller's array may go away afterwards. Both early returns
// leave `vehicle` null, which is what valid() tests.
RaycastVehicle::RaycastVehicle(PhysicsWorld& world, BodyId chassis, std::span<const WheelDesc> wheels,
                               const SuspensionSettings& suspension, LayerMask groundMask)
    : world_(world),
      chassis_(chassis),
      wheels_(wheels.begin(), wheels.end()),
      parts_(std::make_unique<Parts>()) {
    detail::BodyRecord* body = world_.impl_->body(chassis, "RaycastVehicle");
    if (!body) return;
    if (body->type != BodyType::Dynamic) {
        log::error("RaycastVehicle: the chassis body {}:{} is not dynamic", chassis.index,
                   chassis.generation);
        return;
    }
    parts_->rigid = body->rigid.get();
    parts_->raycaster = std::make_unique<Raycaster>(world_, chassis, groundMask);
    btRaycastVehicle::btVehicleTuning tuning;
    parts_->vehicle = std::make_unique<btRaycastVehicle>(tuning, parts_->rigid, parts_->raycaster.get());
    parts_->vehicle->setCoordinateSystem(0, 1, 2);
    const float mass = body->mass;
    for (const WheelDesc& w : wheels_) {
        // Wheels are added in the order of `wheels_`, so one index serves both arrays. The mount
        // passed here is provisional: update() rewrites it in the centre-of-mass frame.
        btWheelInfo& info = parts_->vehicle->addWheel(toBt(w.mount), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                      suspension.restLength, w.radius, tuning, w.steers);
        // Bullet takes this limit in centimetres: 0.25 m becomes 25.
        info.m_maxSuspensionTravelCm = suspension.travel * 100.0f;
        info.m_suspensionStiffness = suspension.stiffness;
        info.m_wheelsDampingCompression = suspension.compressionDamping;
        info.m_wheelsDampingRelaxation = suspension.relaxationDamping;
        info.m_frictionSlip = suspension.grip;
        info.m_rollInfluence = suspension.rollInfluence;
        // Room for a hard landing: several times the wheel's share of the car's weight.
        info.m_maxSuspensionForce = mass * 40.0f;
    }
    world_.setNeverSleeps(chassis, true);
}

RaycastVehicle::~RaycastVehicle() = default;

bool RaycastVehicle::valid() const {
    return parts_->vehicle != nullptr;
}

// The setters only store values; update() hands them to Bullet. A NaN or infinite input becomes
// zero, so it can't spread into the body's velocity.
void RaycastVehicle::setEngineForce(float newtons) {
    engineForce_ = std::isfinite(newtons) ? newtons : 0.0f;
}

void RaycastVehicle::setBrake(float brake) {
    brake_ = std::isfinite(brake) && brake > 0.0f ? brake : 0.0f;
}

void RaycastVehicle::setSteering(float radians) {
    steering_ = std::isfinite(radians) ? radians : 0.0f;
}

void RaycastVehicle::update(float dt) {
    if (!valid() || !(dt > 0.0f) || !world_.isAlive(chassis_)) return;
    // Indexing by slot ignores the generation, so it relies on the isAlive() check above.
    detail::BodyRecord& body = world_.impl_->bodies[chassis_.index];
    if (!body.inWorld || body.type != BodyType::Dynamic) return;
    btRaycastVehicle& v = *parts_->vehicle;
    // Mounts are in the body's frame; Bullet wants them in the centre-of-mass frame, which moves when
    // colliders come and go.
    for (int i = 0; i < wheelCount(); ++i) {
        btWheelInfo& info = v.getWheelInfo(i);
        info.m_chassisConnectionPointCS = body.frameInverse * toBt(wheels_[i].mount);
        info.m_engineForce = wheels_[i].driven ? engineForce_ : 0.0f;
        info.m_steering = wheels_[i].steers ? steering_ : 0.0f;
        // Bullet brakes with an impulse per step.
        info.m_brake = brake_ * dt;
    }
    // Impulses alone don't wake a sleeping Bullet body, so it is activated first.
    parts_->rigid->activate(true);
    // Calls back into castRay() for each wheel, so mounts and controls must be set by now.
    v.updateVehicle(dt);
}

float RaycastVehicle::forwardSpeed() const {
    if (!valid() || !world_.isAlive(chassis_)) return 0.0f;
    const Pose pose = world_.bodyPose(chassis_);
    // A velocity of (3, 0, 4) on an unrotated chassis gives 4: sideways motion doesn't count.
    return glm::dot(world_.velocity(chassis_), pose.rotation * glm::vec3(0, 0, 1));
}

bool RaycastVehicle::wheelTouches(int wheel) const {
    // Bullet only asserts on a bad wheel index, so the range is checked here.
    if (!valid() || wheel < 0 || wheel >= wheelCount()) return false;
    return parts_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

int RaycastVehicle::wheelsTouching() const {
    int n = 0;
    for (int i = 0; i < wheelCount(); ++i)
        n += wheelTouches(i) ? 1 : 0;
    return n;
}

float RaycastVehicle::wheelRotation(int wheel) const {
    if (!valid() || wheel < 0 || wheel >= wheelCount()) return 0.0f;
    return parts_->vehicle->getWheelInfo(wheel).m_rotation;
}

Pose RaycastVehicle::wheelLocalPose(int wheel) const {
    if (!valid() || wheel < 0 || wheel >= wheelCount()) return {};
    const btWheelInfo& info = parts_->vehicle->getWheelInfo(wheel);
    // Hanging at the suspension's current length below the mount, steered, then rolled about the axle.
    const float length = info.m_raycastInfo.m_suspensionLength;
    // Uses the original mount, since Bullet's copy is relative to the centre of mass.
    const glm::vec3 centre = wheels_[wheel].mount + glm::vec3(0, -length, 0);
    const glm::quat steer = glm::angleAxis(info.m_steering, glm::vec3(0, 1, 0));
    // The two minus signs cancel: a positive rotation carries the wheel's top towards +z, as in
    // rolling forwards.
    const glm::quat roll = glm::angleAxis(-info.m_rotation, glm::vec3(-1, 0, 0));
    // The product applies the roll first, so the axle itself turns with the steering.
    return {centre, steer * roll};
}

}  // namespace engine::physics
