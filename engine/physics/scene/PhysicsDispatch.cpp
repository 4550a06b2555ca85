// Delivery of the step's collision and trigger events to the components of both sides.
//
// Hooks may change anything, so nothing is held across a call: before each call the node, the
// component and the objects the call hands over are looked up again by their handles.

#include "engine/core/Hook.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/physics/scene/detail/SceneLinks.h"

namespace engine {
namespace {

using physics::ContactPhase;
using physics::links::resolveHandle;

Node* resolveNode(ObjectId id) {
    return static_cast<Node*>(Object::resolve(id));
}

// Calls `hook(component)` on every enabled component of the node `nodeId`, in component order. Components
// added by a hook wait for the next event; the walk stops when the node goes away or inactive.
template <class Hook>
void forEachReceiver(ObjectId nodeId, Hook&& hook) {
    Node* node = resolveNode(nodeId);
    if (!node) return;
    const std::size_t count = node->components().size();
    for (std::size_t i = 0; i < count; ++i) {
        node = resolveNode(nodeId);
        if (!node || !node->activeInHierarchy() || i >= node->components().size()) return;
        Component* receiver = node->components()[i].get();
        if (receiver->isActiveAndEnabled()) hook(*receiver);
    }
}

// The node ids of a side: its collider's node, and its body's node when that is another one.
struct Receivers {
    ObjectId colliderNode;
    ObjectId bodyNode;
};

Receivers receiversOf(const Collider& collider, const Rigidbody* body) {
    Receivers r;
    r.colliderNode = collider.node()->id();
    if (body && body->node() != collider.node()) r.bodyNode = body->node()->id();
    return r;
}

template <class Hook>
void deliverTo(const Receivers& receivers, Hook&& hook) {
    forEachReceiver(receivers.colliderNode, hook);
    if (!receivers.bodyNode.isNull()) forEachReceiver(receivers.bodyNode, hook);
}

}  // namespace

Node* Collision::node() const {
    if (rigidbody) return rigidbody->node();
    return collider ? collider->node() : nullptr;
}

void PhysicsService::dispatchEvents() {
    // The world's event arrays stay untouched until the next step, whatever the hooks do.
    const auto collisions = world_.collisionEvents();
    for (std::size_t i = 0; i < collisions.size(); ++i) {
        deliverCollision(collisions[i], true);
        deliverCollision(collisions[i], false);
    }
    const auto triggers = world_.triggerEvents();
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        deliverTrigger(triggers[i], true);
        deliverTrigger(triggers[i], false);
    }
}

void PhysicsService::deliverCollision(const physics::CollisionEvent& event, bool sideA) {
    const physics::ContactSide& self = sideA ? event.a : event.b;
    const physics::ContactSide& other = sideA ? event.b : event.a;
    const auto* selfCollider = resolveHandle<Collider>(self.colliderHandle);
    if (!selfCollider) return;
    const Receivers receivers = receiversOf(*selfCollider, resolveHandle<Rigidbody>(self.bodyHandle));

    // World normals point from b towards a: side a keeps them, side b turns them around.
    const float sign = sideA ? 1.0f : -1.0f;
    Collision collision;
    collision.relativeVelocity = -sign * event.relativeVelocity;  // the world gives a's minus b's
    contacts_.clear();
    for (const physics::ContactPoint& p : world_.contactPoints(event)) {
        ContactPoint cp;
        cp.point = p.point;
        cp.normal = sign * p.normal;
        cp.separation = p.separation;
        cp.impulse = p.impulse;
        collision.impulse += cp.normal * cp.impulse;
        contacts_.push_back(cp);
    }
    collision.contacts = contacts_;

    deliverTo(receivers, [&](Component& receiver) {
        collision.collider = resolveHandle<Collider>(other.colliderHandle);
        collision.rigidbody = resolveHandle<Rigidbody>(other.bodyHandle);
        collision.thisCollider = resolveHandle<Collider>(self.colliderHandle);
        collision.thisRigidbody = resolveHandle<Rigidbody>(self.bodyHandle);
        switch (event.phase) {
            case ContactPhase::Enter:
                invokeHook(receiver, "onCollisionEnter", [&] { receiver.onCollisionEnter(collision); });
                break;
            case ContactPhase::Stay:
                invokeHook(receiver, "onCollisionStay", [&] { receiver.onCollisionStay(collision); });
                break;
            case ContactPhase::Exit:
                invokeHook(receiver, "onCollisionExit", [&] { receiver.onCollisionExit(collision); });
                break;
        }
    });
}

void PhysicsService::deliverTrigger(const physics::TriggerEvent& event, bool sideA) {
    const physics::ContactSide& self = sideA ? event.a : event.b;
    const physics::ContactSide& other = sideA ? event.b : event.a;
    const auto* selfCollider = resolveHandle<Collider>(self.colliderHandle);
    if (!selfCollider || !resolveHandle<Collider>(other.colliderHandle)) return;
    const Receivers receivers = receiversOf(*selfCollider, resolveHandle<Rigidbody>(self.bodyHandle));

    deliverTo(receivers, [&](Component& receiver) {
        Collider* otherCollider = resolveHandle<Collider>(other.colliderHandle);
        if (!otherCollider) return;
        switch (event.phase) {
            case ContactPhase::Enter:
                invokeHook(receiver, "onTriggerEnter", [&] { receiver.onTriggerEnter(*otherCollider); });
                break;
            case ContactPhase::Stay:
                invokeHook(receiver, "onTriggerStay", [&] { receiver.onTriggerStay(*otherCollider); });
                break;
            case ContactPhase::Exit:
                invokeHook(receiver, "onTriggerExit", [&] { receiver.onTriggerExit(*otherCollider); });
                break;
        }
    });
}

}  // namespace engine
