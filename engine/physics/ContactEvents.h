#pragma once
// Collision and trigger events collected by PhysicsWorld::step, readable until the next step.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/Ids.h"

namespace engine::physics {

enum class ContactPhase : std::uint8_t { Enter, Stay, Exit };

/// One collider of a pair, with the handles it had when the event was collected. In Exit events the
/// collider or body may already be destroyed: check PhysicsWorld::isAlive before using the ids.
struct ContactSide {
    ColliderId collider;
    /// Null for a free collider.
    BodyId body;
    std::uint64_t colliderHandle = 0;
    std::uint64_t bodyHandle = 0;
};

/// A point where the two colliders of a CollisionEvent touch.
struct ContactPoint {
    /// World position, midway between the two surfaces.
    glm::vec3 point{0.0f};
    /// Unit normal pointing from side b towards side a (the way a must move to separate).
    glm::vec3 normal{0.0f};
    /// Signed gap between the surfaces; negative when they interpenetrate.
    float separation = 0.0f;
    /// Impulse the solver applied along the normal during the step (newton seconds).
    float impulse = 0.0f;
};

/// Two solid colliders that touch (Enter, Stay) or stopped touching (Exit). `a.collider < b.collider`.
struct CollisionEvent {
    ContactPhase phase = ContactPhase::Enter;
    ContactSide a;
    ContactSide b;
    /// Linear velocity of a's body minus b's body going into the step (zero for a missing body).
    glm::vec3 relativeVelocity{0.0f};
    /// The event's points are PhysicsWorld::contactPoints()[firstPoint, firstPoint + pointCount); Exit
    /// events have none.
    std::uint32_t firstPoint = 0;
    std::uint32_t pointCount = 0;
};

/// A collider overlapping a trigger collider (Enter, Stay) or no longer overlapping it (Exit).
/// `a.collider < b.collider`; at least one of them is a trigger.
struct TriggerEvent {
    ContactPhase phase = ContactPhase::Enter;
    ContactSide a;
    ContactSide b;
    bool aIsTrigger = false;
    bool bIsTrigger = false;
};

}  // namespace engine::physics
