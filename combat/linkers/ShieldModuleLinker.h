#pragma once

#include "combat/linkers/DamageableModuleLinker.h"
#include "engine/render/scene/MeshRenderer.h"

namespace Halden::Skirmish {

/// A damageable module linker for shield modules: also hands the shield the vehicle's shield surface.
class ShieldModuleLinker : public DamageableModuleLinker {
public:
    engine::Ref<engine::render::MeshRenderer> energyShieldMeshRenderer;

    void OnModuleMounted(Module* module) override;
    void OnModuleUnmounted(Module* module) override;

    static void describe(engine::Schema<ShieldModuleLinker>& s);
};

}  // namespace Halden::Skirmish
