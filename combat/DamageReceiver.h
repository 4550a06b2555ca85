#pragma once

#include <array>

#include <vector>

#include "combat/HealthChangeEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/scene/Collider.h"

namespace engine {
struct Collision;
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class Damageable;
class HealthModifierType;
class HealthType;

using OnDamageReceiverDamagedEventHandler = HealthChangeEvent;
using OnDamageReceiverHealedEventHandler = HealthChangeEvent;
using OnCollisionEnterEventHandler = engine::Event<const engine::Collision&>;
using OnDamageReceiverActivatedEventHandler = engine::Event<>;
using OnDamageReceiverDeactivatedEventHandler = engine::Event<>;

/// Sits on an object with colliders and forwards the hits those colliders take to the health
/// pool it is bound to, so many colliders (and many hit-effect listeners) can feed one pool.
/// Every damage and heal call is announced by the receiver, even when the pool ignores it.
class DamageReceiver : public engine::Component {
public:
    /// The collider components on the receiver's own object, filled when it starts.
    std::vector<engine::Ref<engine::Collider>> colliders;
    /// The pool that receives forwarded damage and healing.
    engine::Ref<Damageable> damageable;
    /// When true, the colliders are off exactly while the pool is destroyed.
    bool disableCollidersOnDamageableDestroyed = true;
    /// Root of the thing the receiver belongs to; damage sources with the same root skip it.
    engine::Ref<engine::Node> rootTransform;
    OnDamageReceiverDamagedEventHandler onDamaged;
    OnDamageReceiverHealedEventHandler onHealed;
    /// Raised once for a collision that involves one of the receiver's colliders.
    OnCollisionEnterEventHandler onCollision;
    OnDamageReceiverActivatedEventHandler onActivated;
    OnDamageReceiverDeactivatedEventHandler onDeactivated;

    const std::vector<engine::Ref<engine::Collider>>& Colliders() const { return colliders; }
    engine::Node* RootTransform() const { return rootTransform.get(); }
    /// The bound pool's health type, or nullptr when no pool is bound.
    virtual Skirmish::HealthType* HealthType() const;

    /// Back to the defaults: no pool, colliders follow the pool.
    void reset() override;
    /// Start (first frame): collects the colliders, finds the root (the body's node, else the
    /// topmost ancestor) and binds the configured pool.
    void onStart() override;
    /// Unbinds the previous pool, then binds `d`: its Damage, Heal and OnCollision listen to the
    /// receiver's events and, when the colliders follow the pool, its destroyed and restored
    /// events switch them off and on.
    virtual void SetDamageable(Damageable* d);
    /// Relays a collision of the vehicle body: raises onCollision once when the touched collider
    /// is one of the receiver's.
    virtual void OnCollision(const engine::Collision& collision);
    /// Raises onDamaged with the same arguments (the bound pool listens to it).
    virtual void Damage(float damage, glm::vec3 hitPoint, HealthModifierType* healthModifierType,
                        engine::Node* damageSourceRootTransform);
    /// Raises onHealed with the same arguments (the bound pool listens to it).
    virtual void Heal(float healing, glm::vec3 hitPoint, HealthModifierType* healthModifierType,
                      engine::Node* damageSourceRootTransform);
    /// Switches every collider on or off, then raises onActivated or onDeactivated.
    virtual void SetActivation(bool activated);
    /// The point of the receiver's enabled colliders nearest to `position` (earlier collider on a
    /// tie); the receiver's own position when none is enabled.
    virtual glm::vec3 GetClosestPoint(const glm::vec3& position) const;

    static void describe(engine::Schema<DamageReceiver>& s);

private:
    void link(Damageable& d);
    void unlink();
    void onBoundDestroyed() { SetActivation(false); }
    void onBoundRestored() { SetActivation(true); }

    /// The listeners that link the pool: damage, healing and collisions to it, its destruction
    /// and restoration back to the receiver.
    std::array<engine::ScopedConnection, 5> links_;
};

}  // namespace Halden::Skirmish
