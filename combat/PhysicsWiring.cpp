/*
 * Adapts the engine's colliders, rigid bodies and collisions to the function pointers of
 * PhysicsBridge, so combat code can handle them as plain components. The free functions recover
 * the engine type where they need it and put the question to that object. installPhysicsBridge
 * gathers their addresses and hands them over in one install call; none of them keeps state
 * between calls.
 */
#include "combat/PhysicsWiring.h"

#include "combat/CollisionRecord.h"
#include "combat/PhysicsBridge.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/Collision.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"

namespace Halden::Skirmish {
namespace {

// The cast is unchecked: the component must really be a Collider, such as one handed out by
// collidersOn or colliderComponent.
const engine::Collider& asCollider(const engine::Component& c) {
    return static_cast<const engine::Collider&>(c);
}

void collidersOn(const engine::Node& node, std::vector<engine::Component*>& out) {
    for (const auto& c : node.components()) {
        if (dynamic_cast<engine::Collider*>(c.get())) out.push_back(c.get());
    }
}

engine::Component* colliderComponent(engine::Collider& collider) {
    return &collider;
}

void setColliderEnabled(engine::Component& collider, bool enabled) {
    collider.setEnabled(enabled);
}

glm::vec3 closestPoint(const engine::Component& collider, const glm::vec3& point) {
    return asCollider(collider).ClosestPoint(point);
}

engine::Node* attachedBodyNode(const engine::Component& collider) {
    engine::Rigidbody* body = asCollider(collider).attachedRigidbody();
    return body ? body->node() : nullptr;
}

engine::Component* bodyOn(const engine::Node& node) {
    return node.getComponent<engine::Rigidbody>();
}

bool sphere(const engine::Component& collider, glm::vec3& worldCentre, float& radius) {
    const auto* s = dynamic_cast<const engine::SphereCollider*>(&collider);
    // Any other shape leaves both outputs untouched, so callers read them only after true.
    if (!s) return false;
    worldCentre = s->node()->transformPoint(s->center());
    radius = s->radius();
    return true;
}

void readCollision(const engine::Collision& collision, const engine::Node&, CollisionRecord& out,
                   std::vector<ContactRecord>& points) {
    points.clear();
    // Each contact gets the same collider, the one on this side of the collision; only the point
    // differs.
    for (const engine::ContactPoint& c : collision.contacts)
        points.push_back({c.point, collision.thisCollider});
    out.relativeVelocity = collision.relativeVelocity;
    // Assigned after the loop, once the list is complete.
    out.contacts = points;
}

}  // namespace

void installPhysicsBridge() {
    PhysicsBridge bridge;
    bridge.collidersOn = &collidersOn;
    bridge.colliderComponent = &colliderComponent;
    bridge.setColliderEnabled = &setColliderEnabled;
    bridge.closestPoint = &closestPoint;
    bridge.attachedBodyNode = &attachedBodyNode;
    bridge.bodyOn = &bodyOn;
    bridge.sphere = &sphere;
    bridge.readCollision = &readCollision;
    PhysicsBridge::install(bridge);
}

}  // namespace Halden::Skirmish
