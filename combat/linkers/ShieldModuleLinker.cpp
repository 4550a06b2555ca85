/*
 * Extends the damage linking with a visual step for shields. Each override first runs the base
 * handler, which deals with the health pool, then gives the module's EnergyShieldController the
 * vehicle's mesh renderer or takes it away.
 */
#include "combat/linkers/ShieldModuleLinker.h"

#include "combat/EnergyShieldController.h"
#include "combat/Module.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

void ShieldModuleLinker::OnModuleMounted(Module* module) {
    DamageableModuleLinker::OnModuleMounted(module);
    // The base handler's early return doesn't stop this one, so a shield module without a
    // Damageable still receives the renderer.
    if (!module) return;
    if (auto* shield = module->node()->getComponent<EnergyShieldController>())
        shield->SetEnergyShieldMeshRenderer(energyShieldMeshRenderer.get());
}

void ShieldModuleLinker::OnModuleUnmounted(Module* module) {
    DamageableModuleLinker::OnModuleUnmounted(module);
    if (!module) return;
    // Clears the renderer so that an unmounted shield no longer refers to a surface belonging to
    // the vehicle.
    if (auto* shield = module->node()->getComponent<EnergyShieldController>())
        shield->SetEnergyShieldMeshRenderer(nullptr);
}

void ShieldModuleLinker::describe(engine::Schema<ShieldModuleLinker>& s) {
    s.base<DamageableModuleLinker>().field("energyShieldMeshRenderer",
                                           &ShieldModuleLinker::energyShieldMeshRenderer);
}

}  // namespace Halden::Skirmish
