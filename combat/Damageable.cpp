/*
 * Runs a health pool between two states, alive and destroyed, held in one flag. Damage() and
 * OnCollision() lower the health and end in Destroy() once nothing is left; Heal() raises it and
 * can bring a destroyed pool back through Restore(). Both transitions set the flag before raising
 * their event, so listeners already see the new state. Enabling the component runs Restore(true),
 * which overwrites whatever current health was set before.
 */
#include "combat/Damageable.h"

#include "engine/physics/scene/Collision.h"

#include <algorithm>

#include "combat/HealthModifierType.h"
#include "combat/HealthType.h"
#include "engine/content/Schema.h"

namespace Halden::Skirmish {

void Damageable::SetHealthCapacity(float value) {
    healthCapacity = std::max(value, 0.0f);
    // Health is only cut down, not filled up: at 80 health, a new capacity of 60 leaves 60, while
    // a capacity of 200 leaves 80.
    currentHealth = std::min(currentHealth, healthCapacity);
}

void Damageable::onEnable() {
    Restore(true);
}

void Damageable::SetDamageable(bool damageable) {
    isDamageable = damageable;
}

void Damageable::SetHealable(bool healable) {
    isHealable = healable;
}

void Damageable::OnCollision(const engine::Collision& collision) {
    const float amount = glm::length(collision.relativeVelocity) * collisionRelativeVelocityToDamageFactor;
    // The full amount is dealt per contact, not shared out: relative speed 4 with factor 2.5 gives
    // 10, so three contacts take 30. Once a hit destroys the pool, Damage() ignores the remaining
    // contacts.
    for (const engine::ContactPoint& contact : collision.contacts) {
        Damage(amount, contact.point, collisionHealthModifierType, nullptr);
    }
}

void Damageable::Damage(float damage, glm::vec3 hitPoint, HealthModifierType* healthModifierType,
                        engine::Node* damageSourceRootTransform) {
    if (destroyed || !isDamageable) return;
    currentHealth -= damage;
    if (currentHealth > 0.0f) {
        onDamaged.invoke(damage, hitPoint, healthModifierType, damageSourceRootTransform);
        return;
    }
    // A lethal hit skips onDamaged: 45 damage on 30 health ends here with health 0, while 10
    // damage would leave 20 and report the 10.
    currentHealth = 0.0f;
    Destroy();
}

void Damageable::Heal(float healing, glm::vec3 hitPoint, HealthModifierType* healthModifierType,
                      engine::Node* damageSourceRootTransform) {
    if ((destroyed && !canHealAfterDestroyed) || !isHealable) return;
    currentHealth = std::clamp(currentHealth + healing, 0.0f, healthCapacity);
    // Restore(false) keeps the health just healed, and onRestored comes before onHealed. A heal
    // that leaves the health at 0 does not revive the pool but still raises onHealed.
    if (currentHealth > 0.0f && destroyed) Restore(false);
    onHealed.invoke(healing, hitPoint, healthModifierType, damageSourceRootTransform);
}

void Damageable::SetColliderActivation(bool) {}

void Damageable::Destroy() {
    if (destroyed) return;
    // Set before the event, so a listener that calls Damage() or Destroy() again returns early
    // instead of raising onDestroyed twice.
    destroyed = true;
    onDestroyed.invoke();
}

void Damageable::Restore(bool resetHealth) {
    destroyed = false;
    if (resetHealth) currentHealth = healthCapacity;
    onRestored.invoke();
}

void Damageable::describe(engine::Schema<Damageable>& s) {
    s.field("damageableID", &Damageable::damageableID)
        .field("healthType", &Damageable::healthType)
        .field("healthCapacity", &Damageable::healthCapacity)
        .field("startingHealth", &Damageable::startingHealth)
        .field("currentHealth", &Damageable::currentHealth)
        .field("isDamageable", &Damageable::isDamageable)
        .field("isHealable", &Damageable::isHealable)
        .field("canHealAfterDestroyed", &Damageable::canHealAfterDestroyed)
        .field("collisionRelativeVelocityToDamageFactor",
               &Damageable::collisionRelativeVelocityToDamageFactor)
        .field("collisionHealthModifierType", &Damageable::collisionHealthModifierType)
        .event("onDamaged", &Damageable::onDamaged)
        .event("onHealed", &Damageable::onHealed)
        .event("onDestroyed", &Damageable::onDestroyed)
        .event("onRestored", &Damageable::onRestored)
        .field("destroyed", &Damageable::destroyed)
        .operation("Destroy", &Damageable::Destroy)
        .operation("Restore", &Damageable::Restore)
        .operation("SetDamageable", &Damageable::SetDamageable)
        .operation("SetHealable", &Damageable::SetHealable);
}

}  // namespace Halden::Skirmish
