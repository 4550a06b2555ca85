#pragma once
// What the collision hooks receive: the other collider and body, how fast they met, and where they touch.

#include <cstddef>
#include <span>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Node;
class Rigidbody;

/// One point where the two colliders of a collision touch, seen from the side that receives it.
struct ContactPoint {
    /// World position, midway between the two surfaces.
    glm::vec3 point{0.0f};
    /// Unit normal pointing from the other collider towards this one (the way this side must move to
    /// separate): a box landing on the ground sees (0, 1, 0).
    glm::vec3 normal{0.0f};
    /// Signed gap between the surfaces; negative when they interpenetrate.
    float separation = 0.0f;
    /// Impulse the solver applied along the normal during the step (newton seconds).
    float impulse = 0.0f;
};

/// A collision between two solid colliders, as delivered to onCollisionEnter / Stay / Exit.
///
/// Everything here is valid only during the hook call that receives it: the pointers are resolved
/// just before the call (null when that object no longer exists) and `contacts` points into a buffer
/// the next call reuses. Keep a Ref, or copy what you need.
struct Collision {
    /// The other collider. Null in an Exit whose collider has been destroyed since.
    Collider* collider = nullptr;
    /// The other collider's body, or null for static geometry.
    Rigidbody* rigidbody = nullptr;
    /// The collider of the receiving side (the one touching `collider`).
    Collider* thisCollider = nullptr;
    /// The receiving side's body, or null.
    Rigidbody* thisRigidbody = nullptr;
    /// Linear velocity of the other body minus the receiving one, going into the step (a missing
    /// body counts as still). Its length is the impact speed.
    glm::vec3 relativeVelocity{0.0f};
    /// Sum of the contact points' impulses along their normals: what pushed the receiving side.
    glm::vec3 impulse{0.0f};
    /// Where they touch; empty for Exit.
    std::span<const ContactPoint> contacts;

    std::size_t contactCount() const { return contacts.size(); }
    /// The node of the other body, or of the other collider when it has none; null when gone.
    Node* node() const;
};

}  // namespace engine
