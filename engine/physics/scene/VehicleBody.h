#pragma once
// A wheeled vehicle on a node with a dynamic Rigidbody: the wheels' mounts, sizes and suspension as
// content fields, driven through engine force, brake and steering (set by a driver: the player's
// input or an AI). Each physics step the wheels are cast and push the body before the world steps;
// after it the wheel nodes are placed for drawing: hanging on their springs, rolled and steered.
//
// The body's frame is the vehicle's: forward +z, up +y, right +x. `mass` is the body's mass (set on
// the Rigidbody when the vehicle starts). The vehicle exists while the component is enabled and its
// body is in the world.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastVehicle.h"

namespace engine {

template <class T>
class Schema;
class Node;
class Rigidbody;

struct VehicleWheel {
    /// The wheel's model: a child of the vehicle's node, placed each step.
    Ref<Node> node;
    /// Suspension mount in the vehicle's frame (the wheel hangs below it).
    glm::vec3 position{0.0f};
    float radius = 0.4f;
    bool steers = false;
    bool driven = true;

    static void describe(Schema<VehicleWheel>& s);
};

/// The springs and tyres every wheel shares (see physics::SuspensionSettings for the units).
struct VehicleSuspension {
    float restLength = 0.35f;
    float travel = 0.25f;
    float stiffness = 30.0f;
    float compressionDamping = 2.4f;
    float relaxationDamping = 3.0f;
    float grip = 2.2f;
    float rollInfluence = 0.15f;

    physics::SuspensionSettings settings() const;
    static void describe(Schema<VehicleSuspension>& s);
};

class VehicleBody : public Component {
public:
    VehicleBody();
    ~VehicleBody() override;

    std::vector<VehicleWheel>& wheels() { return wheels_; }
    VehicleSuspension& suspension() { return suspension_; }
    float mass() const { return mass_; }
    void setMass(float mass) { mass_ = mass; }

    // ---- Controls (kept until changed; a driver may also set them on vehicle() directly) ----
    void setEngineForce(float newtons);
    void setBrake(float newtons);
    void setSteering(float radians);

    /// The vehicle in the physics world, or null before its body joined the world.
    physics::RaycastVehicle* vehicle() { return vehicle_.get(); }
    Rigidbody* body() const { return body_; }
    float forwardSpeed() const { return vehicle_ ? vehicle_->forwardSpeed() : 0.0f; }

    void physicsStep() override;
    void afterPhysicsStep() override;
    void onDisable() override;

    static void describe(Schema<VehicleBody>& s);

private:
    /// Mounts the vehicle once its body is in the world; false while it is not.
    bool mount();

    std::vector<VehicleWheel> wheels_;
    VehicleSuspension suspension_;
    float mass_ = 1200.0f;
    float engineForce_ = 0.0f;
    float brake_ = 0.0f;
    float steering_ = 0.0f;
    Rigidbody* body_ = nullptr;
    std::unique_ptr<physics::RaycastVehicle> vehicle_;
    std::vector<physics::WheelDesc> descs_;
};

/// Registers VehicleWheel, VehicleSuspension and VehicleBody with the type registry (once).
void registerVehicleTypes();

}  // namespace engine
