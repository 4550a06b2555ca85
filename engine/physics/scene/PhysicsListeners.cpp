// Which colliders have a listener: an enabled component whose class overrides a collision or trigger
// hook, on the collider's node or on its body's node. The world collects events only for their pairs.
//
// Whether a class has such hooks is known from its registration; classes that were never registered are
// taken to listen. Enable and disable notifications (which also come with adding, destroying and node
// activity changes) only note the node; its colliders are looked at again just before the next step,
// when the change is complete.

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/Rigidbody.h"

namespace engine {

bool PhysicsService::hasContactHooks(const Component& c) {
    // A bare component, or one whose destructor is running (only its base part is left), has none.
    if (typeid(c) == typeid(Component)) return false;
    const TypeInfo* type = TypeRegistry::instance().typeOf(c);
    return !type || type->contactHooks;
}

void PhysicsService::componentEnabled(Runtime&, Component& c) {
    noteListenerChange(c);
}

void PhysicsService::componentDisabled(Runtime&, Component& c) {
    noteListenerChange(c);
}

void PhysicsService::noteListenerChange(Component& c) {
    if (!c.node() || !hasContactHooks(c)) return;
    changedListenerNodes_.push_back(c.node()->id());
}

bool PhysicsService::hasListener(const Node& colliderNode, const Rigidbody* body) {
    auto listensOn = [](const Node& node) {
        for (const auto& comp : node.components()) {
            if (comp->isActiveAndEnabled() && hasContactHooks(*comp)) return true;
        }
        return false;
    };
    if (listensOn(colliderNode)) return true;
    return body && body->node() != &colliderNode && listensOn(*body->node());
}

void PhysicsService::markListenersStale(Collider& c) {
    if (c.listenersStale_) return;
    c.listenersStale_ = true;
    staleListeners_.push_back(&c);
}

void PhysicsService::forgetStaleListeners(Collider& c) {
    if (!c.listenersStale_) return;
    c.listenersStale_ = false;
    staleListeners_.erase(std::find(staleListeners_.begin(), staleListeners_.end(), &c));
}

void PhysicsService::refreshListeners() {
    for (ObjectId id : changedListenerNodes_) {
        const Node* node = static_cast<const Node*>(Object::resolve(id));
        if (!node) continue;
        for (const auto& comp : node->components()) {
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->service_ == this) {
                markListenersStale(*c);
            } else if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->service_ == this) {
                for (Collider* attached : rb->colliders_)
                    markListenersStale(*attached);
            }
        }
    }
    changedListenerNodes_.clear();
    for (Collider* c : staleListeners_) {
        c->listenersStale_ = false;
        world_.setColliderContactEvents(c->collider_, hasListener(*c->node(), c->attached_));
    }
    staleListeners_.clear();
}

}  // namespace engine
