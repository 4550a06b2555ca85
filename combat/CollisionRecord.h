#pragma once

#include <glm/glm.hpp>

#include <span>

namespace engine {
class Collider;
}  // namespace engine

namespace Halden::Skirmish {

/// One point where a body touched something: its world position and the collider of this
/// side of the contact (the side whose components receive the collision).
struct ContactRecord {
    glm::vec3 point{0.0f};
    engine::Collider* collider = nullptr;
};

/// A collision as the damage code sees it: the relative velocity of the two bodies and the
/// contact points. Valid only during the call that delivers it (the points live in a buffer
/// reused by the next collision).
struct CollisionRecord {
    glm::vec3 relativeVelocity{0.0f};
    std::span<const ContactRecord> contacts;
};

}  // namespace Halden::Skirmish
