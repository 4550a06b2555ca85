/*
 * Registers the movement-modifier struct and the destruction component with the type registry; a
 * static flag turns later calls into no-ops.
 */
#include "mission/destruction/DestructionTypes.h"

#include "engine/content/Schema.h"
#include "mission/destruction/MechDestructionManager.h"

void registerDestructionTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& registry = engine::TypeRegistry::instance();
    registry.registerStruct<DamageableMovementModifier>("DamageableMovementModifier");
    registry.registerComponent<MechDestructionManager>("MechDestructionManager");
}
