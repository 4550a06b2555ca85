#pragma once
// A wheeled vehicle on a dynamic body of the physics world: Bullet's raycast vehicle (each wheel a ray
// down from its mount, a spring and damper, tyre friction) driven by engine force, brakes and steering.
//
// The chassis frame is the body's own, as a node's: right() +x, up() +y, forward() +z. Wheels are mounted
// at points in that frame; the suspension hangs straight down (-y) and the axles run along x.
//
// Stepping: call update(dt) once before each PhysicsWorld::step(dt). It casts the wheel rays through the
// world's queries (passing over the chassis' own colliders) and applies the suspension and tyre impulses
// to the body; the world step then integrates them with gravity and contacts like any other push. The
// body should never sleep while it drives (the vehicle keeps it awake).
//
// The vehicle holds its wheels in a fixed array made at construction: updates allocate nothing.

#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Ids.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Pose.h"

namespace engine::physics {

class PhysicsWorld;

struct WheelDesc {
    /// Where the suspension is mounted, in the chassis body's frame.
    glm::vec3 mount{0.0f};
    float radius = 0.4f;
    /// Wheels that steer (the front ones) turn by the steering angle.
    bool steers = false;
    /// Wheels that the engine drives.
    bool driven = true;
};

struct SuspensionSettings {
    /// Travel of the spring at rest, metres.
    float restLength = 0.35f;
    /// The most the spring compresses or extends from rest, metres.
    float travel = 0.25f;
    /// Spring rate per kilogram of chassis mass (1/s²).
    float stiffness = 30.0f;
    /// Damping while compressing and while extending (per unit of sqrt(stiffness), Bullet's scale).
    float compressionDamping = 2.4f;
    float relaxationDamping = 3.0f;
    /// Tyre grip: the friction slip value (higher holds the road better).
    float grip = 2.2f;
    /// How much of the sideways tyre force acts at the wheel's contact (1) or at the centre of mass
    /// (0): lower values keep a cornering car from rolling over.
    float rollInfluence = 0.15f;
};

class RaycastVehicle {
public:
    /// Mounts `wheels` on dynamic body `chassis` of `world`. Rays hit the layers in `groundMask`. The
    /// world and the body must outlive the vehicle (destroy the vehicle first).
    RaycastVehicle(PhysicsWorld& world, BodyId chassis, std::span<const WheelDesc> wheels,
                   const SuspensionSettings& suspension = {}, LayerMask groundMask = kDefaultQueryMask);
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    /// False when the chassis was not a live dynamic body (an error was logged; the vehicle does
    /// nothing).
    bool valid() const;
    BodyId chassis() const { return chassis_; }
    int wheelCount() const { return static_cast<int>(wheels_.size()); }

    // ---- Controls (kept until changed) ----
    /// Newtons at each driven wheel; negative drives backwards.
    void setEngineForce(float newtons);
    /// Braking force at every wheel, newtons (at most what the tyre grips).
    void setBrake(float brake);
    /// Radians about the chassis' up axis: positive steers towards +x (right).
    void setSteering(float radians);
    float engineForce() const { return engineForce_; }
    float brake() const { return brake_; }
    float steering() const { return steering_; }

    /// Casts the wheels and applies their forces for the next world step of `dt` seconds.
    void update(float dt);

    // ---- State after update() ----
    /// Speed along the chassis' forward axis, m/s (negative backwards).
    float forwardSpeed() const;
    bool wheelTouches(int wheel) const;
    int wheelsTouching() const;
    /// The wheel's pose in the chassis body's frame: its centre, steered and turned about its axle.
    Pose wheelLocalPose(int wheel) const;
    /// How far the wheel has rolled, radians.
    float wheelRotation(int wheel) const;

private:
    class Raycaster;
    struct Parts;

    PhysicsWorld& world_;
    BodyId chassis_;
    std::vector<WheelDesc> wheels_;
    std::unique_ptr<Parts> parts_;
    float engineForce_ = 0.0f;
    float brake_ = 0.0f;
    float steering_ = 0.0f;
};

}  // namespace engine::physics
