/*
 * Connects a fixed set of receivers to a health pool that changes with the mounted module.
 * Mounting subscribes to the module's pool and points the receivers at it; unmounting undoes both.
 * The pool's events are re-raised as the linker's own, so a listener can subscribe here once and
 * keep hearing events across module swaps.
 */
#include "combat/linkers/DamageableModuleLinker.h"

#include "combat/DamageReceiver.h"
#include "combat/HealthModifierType.h"
#include "combat/Module.h"
#include "combat/ModuleMount.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

// Without a mount on this node the reference is null, and onStart and onDestroy then do nothing.
void DamageableModuleLinker::reset() {
    moduleMount = engine::Ref<ModuleMount>(node()->getComponent<ModuleMount>());
}

// The handlers are virtual, so a call through these member pointers reaches the override in a
// derived linker.
void DamageableModuleLinker::onStart() {
    // The mount loaded when its tree was readied: following it reports the module it shows.
    if (moduleMount)
        moduleMount->follow(this, &DamageableModuleLinker::OnModuleMounted,
                            &DamageableModuleLinker::OnModuleUnmounted);
}

// Each removal names the same object and method that onStart passed to the mount, as both are
// needed to identify the handler.
void DamageableModuleLinker::onDestroy() {
    if (!moduleMount) return;
    moduleMount->onModuleMounted.remove(this, &DamageableModuleLinker::OnModuleMounted);
    moduleMount->onModuleUnmounted.remove(this, &DamageableModuleLinker::OnModuleUnmounted);
}

// Empty entries in the list are skipped. A null pool detaches the receivers from the one they had.
void DamageableModuleLinker::bindReceivers(Damageable* pool) {
    for (const auto& r : damageReceivers) {
        if (r) r->SetDamageable(pool);
    }
}

void DamageableModuleLinker::OnModuleMounted(Module* module) {
    Damageable* pool = module ? module->node()->getComponent<Damageable>() : nullptr;
    // A module without a health pool is ignored, and the receivers keep whatever binding they had.
    if (!pool) return;
    pool->onDamaged.add(this, &DamageableModuleLinker::OnDamageableModuleDamaged);
    pool->onHealed.add(this, &DamageableModuleLinker::OnDamageableModuleHealed);
    pool->onDestroyed.add(this, &DamageableModuleLinker::OnDamageableModuleDestroyed);
    pool->onRestored.add(this, &DamageableModuleLinker::OnDamageableModuleRestored);
    bindReceivers(pool);
}

// Mirrors OnModuleMounted: a handler added there has to be removed here, or a module taken off
// would go on raising events through this linker. The pool is looked up again from the module
// instead of being remembered, so the module must still carry it at this point.
void DamageableModuleLinker::OnModuleUnmounted(Module* module) {
    Damageable* pool = module ? module->node()->getComponent<Damageable>() : nullptr;
    if (!pool) return;
    pool->onDamaged.remove(this, &DamageableModuleLinker::OnDamageableModuleDamaged);
    pool->onHealed.remove(this, &DamageableModuleLinker::OnDamageableModuleHealed);
    pool->onDestroyed.remove(this, &DamageableModuleLinker::OnDamageableModuleDestroyed);
    pool->onRestored.remove(this, &DamageableModuleLinker::OnDamageableModuleRestored);
    // From here on the receivers no longer refer to the pool of the module that was taken off.
    bindReceivers(nullptr);
}

// This relay and the three below pass on what the pool reported unchanged; being virtual, they let
// a derived linker react first or hold an event back.
void DamageableModuleLinker::OnDamageableModuleDamaged(float amount, glm::vec3 point,
                                                       HealthModifierType* type, engine::Node* source) {
    onDamageableModuleDamaged.invoke(amount, point, type, source);
}

void DamageableModuleLinker::OnDamageableModuleHealed(float amount, glm::vec3 point, HealthModifierType* type,
                                                      engine::Node* source) {
    onDamageableModuleHealed.invoke(amount, point, type, source);
}

void DamageableModuleLinker::OnDamageableModuleDestroyed() {
    onDamageableModuleDestroyed.invoke();
}

void DamageableModuleLinker::OnDamageableModuleRestored() {
    onDamageableModuleRestored.invoke();
}

void DamageableModuleLinker::describe(engine::Schema<DamageableModuleLinker>& s) {
    s.field("moduleMount", &DamageableModuleLinker::moduleMount)
        .field("damageReceivers", &DamageableModuleLinker::damageReceivers)
        .event("onDamageableModuleDamaged", &DamageableModuleLinker::onDamageableModuleDamaged)
        .event("onDamageableModuleHealed", &DamageableModuleLinker::onDamageableModuleHealed)
        .event("onDamageableModuleDestroyed", &DamageableModuleLinker::onDamageableModuleDestroyed)
        .event("onDamageableModuleRestored", &DamageableModuleLinker::onDamageableModuleRestored);
}

}  // namespace Halden::Skirmish
