#pragma once
// What the combat code asks of the physics layer, as replaceable functions. Colliders and bodies
// are seen as plain components; the physics layer installs functions that know its own types.
// Until it does, the defaults below apply (no colliders, no bodies), and tests install fakes.

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Component;
class Node;
class Collider;
struct Collision;
}  // namespace engine

namespace Halden::Skirmish {

struct CollisionRecord;
struct ContactRecord;

struct PhysicsBridge {
    /// Appends the collider components on `node` itself (not its children), in component order.
    /// Default: none.
    void (*collidersOn)(const engine::Node& node, std::vector<engine::Component*>& out) = nullptr;
    /// The collider component behind a collider reported to a trigger hook. Default: nullptr.
    engine::Component* (*colliderComponent)(engine::Collider& collider) = nullptr;
    /// Switches a collider on or off. Default: the component's enabled flag.
    void (*setColliderEnabled)(engine::Component& collider, bool enabled) = nullptr;
    /// Closest point of the collider's shape to `point` (the point itself when inside).
    /// Default: the collider node's world position.
    glm::vec3 (*closestPoint)(const engine::Component& collider, const glm::vec3& point) = nullptr;
    /// Node of the physics body the collider belongs to, or nullptr. Default: nullptr.
    engine::Node* (*attachedBodyNode)(const engine::Component& collider) = nullptr;
    /// The physics body component on `node`, or nullptr. Default: nullptr.
    engine::Component* (*bodyOn)(const engine::Node& node) = nullptr;
    /// World centre and configured radius (not scaled by the node) of a sphere collider; false
    /// when the collider is not a sphere. Default: false.
    bool (*sphere)(const engine::Component& collider, glm::vec3& worldCentre, float& radius) = nullptr;
    /// Fills `out` from a collision delivered to `self` (a body's node): the relative velocity
    /// and the contacts with this side's collider, stored in `points` (cleared first; reused, so
    /// steady state does not allocate). Default: no contacts.
    void (*readCollision)(const engine::Collision& collision, const engine::Node& self, CollisionRecord& out,
                          std::vector<ContactRecord>& points) = nullptr;

    /// The installed functions, with the defaults filled in for any left null.
    static const PhysicsBridge& current();
    /// Replaces the installed functions; null members get the defaults.
    static void install(const PhysicsBridge& bridge);
    /// Back to the defaults (tests call it when they are done).
    static void restoreDefaults();
};

}  // namespace Halden::Skirmish
