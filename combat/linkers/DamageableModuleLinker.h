#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "combat/Damageable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class DamageReceiver;
class Module;
class ModuleMount;

/// Binds chosen receivers of the vehicle to the health pool of whatever module is mounted on its
/// mount, and relays that pool's events.
class DamageableModuleLinker : public engine::Component {
public:
    engine::Ref<ModuleMount> moduleMount;
    std::vector<engine::Ref<DamageReceiver>> damageReceivers;
    OnDamageableDamagedEventHandler onDamageableModuleDamaged;
    OnDamageableHealedEventHandler onDamageableModuleHealed;
    OnDamageableDestroyedEventHandler onDamageableModuleDestroyed;
    OnDamageableRestoredEventHandler onDamageableModuleRestored;

    /// moduleMount := the mount on the same object.
    void reset() override;
    /// Follows the mount, catching up with the module it already shows.
    void onStart() override;
    void onDestroy() override;
    virtual void OnModuleMounted(Module* module);
    virtual void OnModuleUnmounted(Module* module);
    virtual void OnDamageableModuleDamaged(float amount, glm::vec3 point, HealthModifierType* type,
                                           engine::Node* source);
    virtual void OnDamageableModuleHealed(float amount, glm::vec3 point, HealthModifierType* type,
                                          engine::Node* source);
    virtual void OnDamageableModuleDestroyed();
    virtual void OnDamageableModuleRestored();

    static void describe(engine::Schema<DamageableModuleLinker>& s);

private:
    void bindReceivers(Damageable* pool);
};

}  // namespace Halden::Skirmish
