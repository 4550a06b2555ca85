#pragma once
// A physics world for the police tests: flat ground, optionally the city's blocks as building boxes,
// and cars on raycast vehicles, stepped at the game's fixed step.

#include <array>
#include <cmath>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"

namespace traffic::police::testing {

namespace physics = engine::physics;

inline constexpr float kStep = 0.02f;
inline constexpr float kCarMass = 1200.0f;
/// The eastbound lanes of the street at z = -48 in content/roads/city.json (driving on the right,
/// heading +x the right hand is +z): the inner lane and the kerb lane.
inline constexpr float kEastInnerLaneZ = -46.6f;
inline constexpr float kEastKerbLaneZ = -44.0f;

/// Colliders' user handle for buildings, so tests can tell when a car hits one.
inline constexpr std::uint64_t kBuilding = 7;

inline void addGround(physics::PhysicsWorld& world) {
    physics::ColliderDesc ground;
    ground.shape = physics::ColliderShape::box({600.0f, 1.0f, 600.0f});
    ground.localPose.position = {0.0f, -0.5f, 0.0f};
    ground.contactEvents = false;
    world.createCollider(ground);
}

inline void addBox(physics::PhysicsWorld& world, const glm::vec3& centre, const glm::vec3& size) {
    physics::ColliderDesc box;
    box.shape = physics::ColliderShape::box(size);
    box.localPose.position = centre;
    box.userHandle = kBuilding;
    world.createCollider(box);
}

/// Whether the last step had body `body` touching a building.
inline bool touchesBuilding(const physics::PhysicsWorld& world, physics::BodyId body) {
    for (const physics::CollisionEvent& e : world.collisionEvents()) {
        if (e.phase == physics::ContactPhase::Exit) continue;
        if ((e.a.body == body && e.b.colliderHandle == kBuilding) ||
            (e.b.body == body && e.a.colliderHandle == kBuilding))
            return true;
    }
    return false;
}

/// Buildings on every block of the city's street grid (streets along x and z at -48, 0 and 48), each
/// kept 9 m from the street's centre line.
inline void addCityBlocks(physics::PhysicsWorld& world) {
    const float centres[] = {-68.5f, -24.0f, 24.0f, 68.5f};
    const float sizes[] = {23.0f, 30.0f, 30.0f, 23.0f};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            addBox(world, {centres[i], 10.0f, centres[j]}, {sizes[i], 20.0f, sizes[j]});
}

/// A car body 1.8 m wide and 4.4 m long at `position` (its centre), facing `yawRadians` about +y from +z.
inline physics::BodyId addChassis(physics::PhysicsWorld& world, const glm::vec3& position, float yawRadians,
                                  const glm::quat& tilt = glm::quat(1, 0, 0, 0)) {
    physics::BodyDesc desc;
    desc.mass = kCarMass;
    desc.pose.position = position;
    desc.pose.rotation = glm::angleAxis(yawRadians, glm::vec3(0, 1, 0)) * tilt;
    desc.centerOfMass = glm::vec3(0.0f, -0.25f, 0.0f);
    desc.angularDrag = 0.2f;
    const physics::BodyId body = world.createBody(desc);
    physics::ColliderDesc box;
    box.shape = physics::ColliderShape::box({1.8f, 0.7f, 4.4f});
    world.createCollider(box, body);
    return body;
}

inline std::array<physics::WheelDesc, 4> carWheels() {
    return {{{{0.8f, -0.1f, 1.35f}, 0.35f, true, true},
             {{-0.8f, -0.1f, 1.35f}, 0.35f, true, true},
             {{0.8f, -0.1f, -1.35f}, 0.35f, false, true},
             {{-0.8f, -0.1f, -1.35f}, 0.35f, false, true}}};
}

inline std::unique_ptr<physics::RaycastVehicle> addCar(physics::PhysicsWorld& world,
                                                       const glm::vec3& position, float yawRadians) {
    const physics::BodyId body = addChassis(world, position, yawRadians);
    const auto wheels = carWheels();
    return std::make_unique<physics::RaycastVehicle>(world, body, wheels);
}

/// Runs `steps` physics steps, calling `before()` ahead of each (the driver's turn).
template <class Before>
void run(physics::PhysicsWorld& world, physics::RaycastVehicle& car, int steps, Before before) {
    for (int i = 0; i < steps; ++i) {
        before();
        car.update(kStep);
        world.step(kStep);
    }
}

inline void run(physics::PhysicsWorld& world, physics::RaycastVehicle& car, int steps) {
    run(world, car, steps, [] {});
}

}  // namespace traffic::police::testing
