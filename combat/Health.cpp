/*
 * Keeps one flat list of the health pools below a node and answers totals and bulk commands from
 * it. The list is built from the active subtree at ready and rebuilt at start; between rebuilds,
 * mounting and unmounting modules adds and removes their pools. Collisions take a separate path:
 * the engine hook raises an event that the damage receivers found at start listen to. The list
 * holds references that may be empty, so its readers test each one before use.
 */
#include "combat/Health.h"

#include <algorithm>

#include "combat/DamageReceiver.h"
#include "combat/Damageable.h"
#include "combat/HealthType.h"
#include "combat/Module.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Collision.h"

namespace Halden::Skirmish {

void Health::onReady() {
    // Children are ready first: a module's own Health has collected its pools before a Health
    // above it asks for them.
    collectPools();
}

void Health::onStart() {
    ModuleManager::onStart();
    std::vector<DamageReceiver*> receivers;
    node()->getComponentsInChildren(receivers);
    for (DamageReceiver* r : receivers)
        onCollisionEnterEvent.add(r, &DamageReceiver::OnCollision);
    // Must follow the base start: collecting replaces the list, so pools that OnModuleMounted
    // appended before this point are found again in the subtree rather than listed twice.
    collectPools();
}

void Health::collectPools() {
    std::vector<Damageable*> found;
    node()->getComponentsInChildren(found);
    // Assigning, not appending, lets onReady and onStart both run this without duplicates. The
    // search leaves out inactive nodes, unlike the one in poolsOf().
    damageables.assign(found.begin(), found.end());
    if (!overrideDamageableDefaultSettings) return;
    for (Damageable* d : found)
        applyDefaults(*d);
}

void Health::applyDefaults(Damageable& d) const {
    // Goes through the virtual setter so that a derived pool can react; the healable flag has no
    // virtual setter and is written directly.
    d.SetDamageable(defaultIsDamageable);
    d.isHealable = defaultIsHealable;
}

void Health::poolsOf(Module& module, std::vector<Damageable*>& out) {
    out.clear();
    // The module's object is already off when it is reported unmounted: include inactive nodes.
    Health* own = module.node()->getComponent<Health>();
    // A module with its own Health hands over the list already gathered there. If the Health found
    // is this one, its list holds the whole vehicle's pools, and using it would add or remove all
    // of them, so the module's subtree is searched instead.
    if (own && own != this) {
        for (const auto& d : own->Damageables()) {
            if (d) out.push_back(d.get());
        }
        return;
    }
    module.node()->getComponentsInChildren(out, true);
}

void Health::OnModuleMounted(Module* module) {
    if (!module) return;
    poolsOf(*module, scratch_);
    for (Damageable* d : scratch_) {
        damageables.emplace_back(d);
        if (overrideDamageableDefaultSettings) applyDefaults(*d);
    }
}

void Health::OnModuleUnmounted(Module* module) {
    if (!module) return;
    poolsOf(*module, scratch_);
    for (Damageable* d : scratch_) {
        const auto it = std::find(damageables.begin(), damageables.end(), engine::Ref<Damageable>(d));
        // Erases one entry per pool and keeps the order of the rest, which ResetHealth() and
        // DestroyAllDamageables() follow.
        if (it != damageables.end()) damageables.erase(it);
    }
}

void Health::onCollisionEnter(const engine::Collision& collision) {
    // Forwards to the virtual method, where a derived class can change the handling without
    // touching the engine hook.
    OnCollisionEnter(collision);
}

void Health::OnCollisionEnter(const engine::Collision& collision) {
    if (handleCollisionEvents) onCollisionEnterEvent.invoke(collision);
}

// The loops below raise pool events whose listeners may mount or unmount modules, which
// changes the list: they walk a snapshot taken before the first call, so removing a pool
// never makes the walk skip another one.

void Health::ResetHealth() {
    const std::vector<engine::Ref<Damageable>> snapshot = damageables;
    for (const auto& ref : snapshot) {
        if (Damageable* d = ref.get()) d->Restore(true);
    }
}

float Health::GetMaxHealthByType(HealthType* healthType) const {
    float sum = 0.0f;
    for (const auto& ref : damageables) {
        const Damageable* d = ref.get();
        // Types are compared by pointer, so a null argument sums the pools that have no type.
        if (d && d->HealthType() == healthType) sum += d->HealthCapacity();
    }
    return sum;
}

float Health::GetCurrentHealthByType(HealthType* healthType) const {
    float sum = 0.0f;
    for (const auto& ref : damageables) {
        const Damageable* d = ref.get();
        if (d && d->HealthType() == healthType) sum += d->CurrentHealth();
    }
    return sum;
}

float Health::GetCurrentHealthFractionByType(HealthType* healthType) const {
    float current = 0.0f;
    float capacity = 0.0f;
    for (const auto& ref : damageables) {
        const Damageable* d = ref.get();
        if (!d || d->HealthType() != healthType) continue;
        current += d->CurrentHealth();
        capacity += d->HealthCapacity();
    }
    // The small term avoids dividing by zero: without matching pools the result is 0 / 0.00001 =
    // 0. With 50 health left of 200 it is 50 / 200.00001, just under 0.25.
    return current / (0.00001f + capacity);
}

void Health::SetDamageableAll(bool isDamageable) {
    const std::vector<engine::Ref<Damageable>> snapshot = damageables;
    for (const auto& ref : snapshot) {
        if (Damageable* d = ref.get()) d->SetDamageable(isDamageable);
    }
}

void Health::SetHealableAll(bool isHealable) {
    // No snapshot is needed: writing the flag raises no event, so the list cannot change during
    // the walk.
    for (const auto& d : damageables) {
        if (d) d->isHealable = isHealable;
    }
}

void Health::DestroyAllDamageables() {
    const std::vector<engine::Ref<Damageable>> snapshot = damageables;
    for (const auto& ref : snapshot) {
        Damageable* d = ref.get();
        if (d && !d->Destroyed()) d->Destroy();
    }
}

void Health::describe(engine::Schema<Health>& s) {
    s.base<ModuleManager>()
        .field("damageables", &Health::damageables)
        .field("handleCollisionEvents", &Health::handleCollisionEvents)
        .field("overrideDamageableDefaultSettings", &Health::overrideDamageableDefaultSettings)
        .field("defaultIsDamageable", &Health::defaultIsDamageable)
        .field("defaultIsHealable", &Health::defaultIsHealable)
        .event("onCollisionEnter", &Health::onCollisionEnterEvent)
        .operation("ResetHealth", &Health::ResetHealth)
        .operation("SetDamageableAll", &Health::SetDamageableAll)
        .operation("SetHealableAll", &Health::SetHealableAll)
        .operation("DestroyAllDamageables", &Health::DestroyAllDamageables);
}

}  // namespace Halden::Skirmish
