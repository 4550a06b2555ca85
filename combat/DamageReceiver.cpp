/*
 * Relays hits from an object's colliders to a health pool by way of events. Damage, Heal and
 * OnCollision only raise the receiver's events; the bound pool is one listener among possibly
 * several. In the other direction, the pool's destroyed and restored events can switch the
 * colliders through SetActivation. SetDamageable owns this wiring and replaces it as a whole, and
 * onStart must collect the colliders before it binds.
 */
#include "combat/DamageReceiver.h"

#include "combat/Damageable.h"
#include "combat/HealthModifierType.h"
#include "combat/HealthType.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/Collision.h"
#include "engine/physics/scene/Rigidbody.h"

namespace Halden::Skirmish {

Skirmish::HealthType* DamageReceiver::HealthType() const {
    const Damageable* d = damageable.get();
    return d ? d->HealthType() : nullptr;
}

void DamageReceiver::reset() {
    damageable.reset();
    disableCollidersOnDamageableDestroyed = true;
}

void DamageReceiver::onStart() {
    colliders.clear();
    for (const auto& c : node()->components()) {
        if (auto* collider = dynamic_cast<engine::Collider*>(c.get())) colliders.emplace_back(collider);
    }
    // The first collider's body decides the root and overrides a configured one. Without a body, a
    // configured root is kept, and the topmost node is the last resort.
    if (!colliders.empty()) {
        if (engine::Rigidbody* body = colliders.front()->attachedRigidbody())
            rootTransform = engine::Ref<engine::Node>(body->node());
    }
    if (!rootTransform) rootTransform = engine::Ref<engine::Node>(node()->topmost());
    // Binding again even though the field is already set creates the listeners and applies the
    // pool's state to the colliders just collected.
    if (damageable) SetDamageable(damageable.get());
}

void DamageReceiver::SetDamageable(Damageable* d) {
    // Dropping the old links first keeps the previous pool from receiving further hits, and keeps
    // rebinding the same pool from applying each hit twice.
    unlink();
    damageable = engine::Ref<Damageable>(d);
    if (d) link(*d);
    // The colliders follow the new pool's state at once: a destroyed pool takes no hits, a
    // living one takes them again even if the previous pool had switched them off.
    if (!disableCollidersOnDamageableDestroyed) return;
    // No pool counts as able to take hits. The colliders are set directly rather than through
    // SetActivation, so binding raises neither onActivated nor onDeactivated.
    const bool takesHits = !d || !d->Destroyed();
    for (const auto& ref : colliders) {
        if (engine::Collider* c = ref.get()) c->setEnabled(takesHits);
    }
}

void DamageReceiver::link(Damageable& d) {
    // Scoped connections: each removes its own listener, from this receiver's events or the
    // pool's, and does nothing once that event is gone.
    links_[0] = onDamaged.add(&d, &Damageable::Damage);
    links_[1] = onHealed.add(&d, &Damageable::Heal);
    links_[2] = onCollision.add(&d, &Damageable::OnCollision);
    // The flag is read while binding, so changing it later adds or removes these two listeners
    // only at the next SetDamageable.
    if (disableCollidersOnDamageableDestroyed) {
        links_[3] = d.onDestroyed.add(this, &DamageReceiver::onBoundDestroyed);
        links_[4] = d.onRestored.add(this, &DamageReceiver::onBoundRestored);
    }
}

void DamageReceiver::unlink() {
    for (engine::ScopedConnection& link : links_)
        link.disconnect();
}

void DamageReceiver::OnCollision(const engine::Collision& collision) {
    // Every point of one collision lies on the same collider of the receiving side.
    if (!collision.thisCollider || collision.contacts.empty()) return;
    // Collisions on colliders this receiver does not hold are ignored, so a body can offer the
    // same collision to several receivers.
    for (const auto& collider : colliders) {
        if (collider.get() == collision.thisCollider) {
            onCollision.invoke(collision);
            return;
        }
    }
}

void DamageReceiver::Damage(float damage, glm::vec3 hitPoint, HealthModifierType* healthModifierType,
                            engine::Node* damageSourceRootTransform) {
    // The pool hears this through its link; calling it directly here as well would make 10 damage
    // count as 20.
    onDamaged.invoke(damage, hitPoint, healthModifierType, damageSourceRootTransform);
}

void DamageReceiver::Heal(float healing, glm::vec3 hitPoint, HealthModifierType* healthModifierType,
                          engine::Node* damageSourceRootTransform) {
    onHealed.invoke(healing, hitPoint, healthModifierType, damageSourceRootTransform);
}

void DamageReceiver::SetActivation(bool activated) {
    // Colliders switch before the event, so listeners already see the new state. Repeated calls
    // with the same value raise the event again.
    for (const auto& ref : colliders) {
        if (engine::Collider* c = ref.get()) c->setEnabled(activated);
    }
    if (activated) {
        onActivated.invoke();
    } else {
        onDeactivated.invoke();
    }
}

glm::vec3 DamageReceiver::GetClosestPoint(const glm::vec3& position) const {
    bool any = false;
    glm::vec3 best{0.0f};
    float bestDistance = 0.0f;
    for (const auto& ref : colliders) {
        const engine::Collider* c = ref.get();
        if (!c || !c->enabled()) continue;  // a switched-off collider is not in the world
        const glm::vec3 p = c->ClosestPoint(position);
        const float d = glm::distance(p, position);
        // The any flag lets the first usable collider win whatever its distance. The strict
        // comparison then keeps the earlier of equals: distances 3, 1, 1 select the second
        // collider.
        if (!any || d < bestDistance) {
            any = true;
            best = p;
            bestDistance = d;
        }
    }
    return any ? best : node()->position();
}

void DamageReceiver::describe(engine::Schema<DamageReceiver>& s) {
    // SetActivation is the one registered operation; damage, healing and binding are reached from
    // code.
    s.field("colliders", &DamageReceiver::colliders)
        .field("damageable", &DamageReceiver::damageable)
        .field("disableCollidersOnDamageableDestroyed",
               &DamageReceiver::disableCollidersOnDamageableDestroyed)
        .field("rootTransform", &DamageReceiver::rootTransform)
        .event("onDamaged", &DamageReceiver::onDamaged)
        .event("onHealed", &DamageReceiver::onHealed)
        .event("onCollision", &DamageReceiver::onCollision)
        .event("onActivated", &DamageReceiver::onActivated)
        .event("onDeactivated", &DamageReceiver::onDeactivated)
        .operation("SetActivation", &DamageReceiver::SetActivation);
}

}  // namespace Halden::Skirmish
