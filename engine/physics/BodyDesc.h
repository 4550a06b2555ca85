#pragma once
// Description of a rigid body: what createBody takes, with the defaults a new body has.

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "engine/physics/Pose.h"

namespace engine::physics {

/// Static bodies never move unless teleported; dynamic bodies are simulated; kinematic bodies are moved
/// by the caller (movePose) and push dynamic bodies out of their way.
enum class BodyType : std::uint8_t { Static, Dynamic, Kinematic };

/// How addForce / addTorque interpret their vector (applied at the next step, then forgotten):
/// - Force: newtons (newton metres), integrated over the step: dv = F / m * dt.
/// - Acceleration: m/s^2 regardless of mass: dv = a * dt.
/// - Impulse: newton seconds: dv = J / m.
/// - VelocityChange: m/s regardless of mass: dv = v.
/// For torques, the mass is the inertia tensor in world axes and v, a are angular.
enum class ForceMode : std::uint8_t { Force, Acceleration, Impulse, VelocityChange };

/// Axes a body may not move along or turn about. All axes are WORLD axes.
enum class BodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
    return static_cast<BodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr BodyConstraints operator&(BodyConstraints a, BodyConstraints b) {
    return static_cast<BodyConstraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
/// True when every flag of `flags` is set in `set`.
constexpr bool hasAll(BodyConstraints set, BodyConstraints flags) {
    return (set & flags) == flags;
}

/// Everything a body starts with. Validated by createBody: mass > 0, drags >= 0, all finite.
///
/// Drag: once per step, before the step is integrated, a dynamic body's velocity becomes
///   v' = (v + dv) / (1 + drag * dt)   and   w' = (w + dw) / (1 + angularDrag * dt)
/// where dv, dw are gravity and everything added with addForce / addTorque since the last step.
struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    Pose pose;
    /// Kilograms; used by dynamic bodies only, kept for the others.
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    BodyConstraints constraints = BodyConstraints::None;
    /// In the body's frame. Unset: the volume-weighted centre of its solid colliders.
    std::optional<glm::vec3> centerOfMass;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    /// Dynamic bodies: never fall asleep on their own (sleep() still works; the next step wakes them).
    bool neverSleeps = false;
    /// Opaque value for the owner (a component), returned in queries and events.
    std::uint64_t userHandle = 0;
};

}  // namespace engine::physics
