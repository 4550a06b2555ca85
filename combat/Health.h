#pragma once

#include <vector>

#include "combat/DamageReceiver.h"
#include "combat/ModuleManager.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class Damageable;
class HealthType;
class Module;

/// Sits on a vehicle's root and gathers every health pool of the vehicle and of its mounted
/// modules, answering how much health of a kind is left. It also relays collisions of the root
/// body to the damage receivers below it.
class Health : public ModuleManager {
public:
    /// Every pool of the vehicle and of its mounted modules.
    std::vector<engine::Ref<Damageable>> damageables;
    /// When true, collisions of the root body are passed to the receivers.
    bool handleCollisionEvents = true;
    /// When true, the two defaults below are pushed into every pool collected.
    bool overrideDamageableDefaultSettings = false;
    bool defaultIsDamageable = true;
    bool defaultIsHealable = true;
    /// Relays collisions of the root body ("onCollisionEnter" in content; the name differs in
    /// code because the engine's collision hook is called onCollisionEnter).
    OnCollisionEnterEventHandler onCollisionEnterEvent;

    /// The pools, collected since the tree was readied.
    const std::vector<engine::Ref<Damageable>>& Damageables() const { return damageables; }
    void SetOverrideDamageableDefaultSettings(bool value) { overrideDamageableDefaultSettings = value; }
    bool DefaultIsDamageable() const { return defaultIsDamageable; }
    /// Does not touch pools already collected.
    void SetDefaultIsDamageable(bool value) { defaultIsDamageable = value; }
    bool DefaultIsHealable() const { return defaultIsHealable; }
    /// Does not touch pools already collected.
    void SetDefaultIsHealable(bool value) { defaultIsHealable = value; }

    /// Ready: collects the pools of the active subtree.
    void onReady() override;
    /// Start (first frame): the module-manager start, then the receivers below listen to
    /// onCollisionEnter, then the pools of the active subtree are collected again (the reported
    /// modules' pools are among them).
    void onStart() override;
    /// Appends the module's pools: those of a Health on the module's object, else every pool
    /// in the module's subtree. No duplicate check.
    void OnModuleMounted(Module* module) override;
    /// Removes the same pools, each once if present.
    void OnModuleUnmounted(Module* module) override;
    /// Engine collision hook of the root body: read through the physics bridge and passed on.
    void onCollisionEnter(const engine::Collision& collision) override;
    /// Raises onCollisionEnter when collisions are handled.
    virtual void OnCollisionEnter(const engine::Collision& collision);
    /// Restore(true) on every pool, in list order.
    virtual void ResetHealth();
    /// Sum of the capacities of the pools of this type.
    virtual float GetMaxHealthByType(HealthType* healthType) const;
    /// Sum of the current health of the pools of this type (destroyed pools count with 0).
    virtual float GetCurrentHealthByType(HealthType* healthType) const;
    /// Current over (0.00001 + capacity) for this type; 0 when there is no pool of it.
    virtual float GetCurrentHealthFractionByType(HealthType* healthType) const;

    void SetDamageableAll(bool isDamageable);
    void SetHealableAll(bool isHealable);
    /// Destroy() on every pool not destroyed yet, in list order.
    void DestroyAllDamageables();

    static void describe(engine::Schema<Health>& s);

private:
    void collectPools();
    void applyDefaults(Damageable& d) const;
    void poolsOf(Module& module, std::vector<Damageable*>& out);

    std::vector<Damageable*> scratch_;
};

}  // namespace Halden::Skirmish
