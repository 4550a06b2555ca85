#pragma once

#include <string>

#include "combat/HealthChangeEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
struct Collision;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class HealthModifierType;
class HealthType;

using OnDamageableDamagedEventHandler = HealthChangeEvent;
using OnDamageableHealedEventHandler = HealthChangeEvent;
using OnDamageableDestroyedEventHandler = engine::Event<>;
using OnDamageableRestoredEventHandler = engine::Event<>;

/// A health pool: a part of a vehicle (hull, shield, module) or a prop that can be hurt. Hits
/// arrive through the DamageReceivers bound to it. Alive or destroyed; enabling it makes it alive
/// at full capacity.
class Damageable : public engine::Component {
public:
    std::string damageableID;
    Skirmish::HealthType* healthType = nullptr;
    /// Maximum health; the value a full restore sets.
    float healthCapacity = 100.0f;
    /// Reference for CurrentHealthFraction.
    float startingHealth = 100.0f;
    /// Set to the capacity whenever the component is enabled.
    float currentHealth = 100.0f;
    /// When false, Damage is ignored.
    bool isDamageable = true;
    /// When false, Heal is ignored.
    bool isHealable = true;
    /// When true, healing a destroyed pool restores it.
    bool canHealAfterDestroyed = false;
    /// Collision damage per unit of relative speed.
    float collisionRelativeVelocityToDamageFactor = 2.5f;
    HealthModifierType* collisionHealthModifierType = nullptr;
    /// Raised after damage that leaves the pool alive.
    OnDamageableDamagedEventHandler onDamaged;
    /// Raised after every accepted heal, with the requested amount.
    OnDamageableHealedEventHandler onHealed;
    /// Raised once when the pool becomes destroyed.
    OnDamageableDestroyedEventHandler onDestroyed;
    /// Raised on every restore.
    OnDamageableRestoredEventHandler onRestored;
    bool destroyed = false;

    Skirmish::HealthType* HealthType() const { return healthType; }
    virtual float HealthCapacity() const { return healthCapacity; }
    /// capacity := max(value, 0); current health is cut down to it.
    virtual void SetHealthCapacity(float value);
    virtual float StartingHealth() const { return startingHealth; }
    virtual float CurrentHealth() const { return currentHealth; }
    /// Current health divided by the starting health (not by the capacity).
    /// Current health over the starting health; 0 when the starting health is 0.
    virtual float CurrentHealthFraction() const {
        return startingHealth == 0.0f ? 0.0f : currentHealth / startingHealth;
    }
    bool Destroyed() const { return destroyed; }
    const std::string& DamageableID() const { return damageableID; }

    /// Restore(true): every enable brings the pool back full and raises onRestored.
    void onEnable() override;
    virtual void SetDamageable(bool damageable);
    /// Collision damage: for every contact point, in order, a hit of relative speed x factor at
    /// the contact's position with the collision modifier type and no source.
    virtual void OnCollision(const engine::Collision& collision);
    /// Takes `damage` off the current health (unclamped). Alive afterwards: raises onDamaged.
    /// At 0 or below: health 0 and Destroy() (onDestroyed only). Ignored when destroyed or not
    /// damageable.
    virtual void Damage(float damage, glm::vec3 hitPoint, HealthModifierType* healthModifierType,
                        engine::Node* damageSourceRootTransform);
    /// Adds `healing`, clamped to [0, capacity]; restores a destroyed pool that may be healed
    /// after destruction and now has health; raises onHealed. Ignored when not healable, or when
    /// destroyed and not healable after destruction.
    virtual void Heal(float healing, glm::vec3 hitPoint, HealthModifierType* healthModifierType,
                      engine::Node* damageSourceRootTransform);
    /// A hook for pools that own colliders; nothing here.
    virtual void SetColliderActivation(bool activate);
    void SetHealable(bool healable);
    /// Marks the pool destroyed and raises onDestroyed; nothing when already destroyed.
    void Destroy();
    /// Alive again (health := capacity when `resetHealth`), then raises onRestored, also when
    /// the pool was not destroyed.
    void Restore(bool resetHealth);

    static void describe(engine::Schema<Damageable>& s);
};

}  // namespace Halden::Skirmish
