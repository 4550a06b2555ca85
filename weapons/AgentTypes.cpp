/*
 * Enters the agent, spawner and vehicle set-up types in the engine's type registry under fixed
 * string names, and describes the fields that PlayerItemManager exposes through its schema.
 */
#include "weapons/AgentTypes.h"

#include "combat/agents/GameAgent.h"
#include "combat/agents/GameAgentManager.h"
#include "weapons/GameAgentVehicleSetupManager.h"
#include "combat/agents/PilotedVehicleSpawner.h"
#include "combat/agents/PlayerItemManager.h"
#include "combat/agents/Respawner.h"
#include "combat/agents/VehicleSpawner.h"
#include "engine/content/Schema.h"

namespace Halden::Skirmish {

// Binds each name to a member pointer; a field not listed here is not part of this schema.
void PlayerItemManager::describe(engine::Schema<PlayerItemManager>& s) {
    s.field("vehicles", &PlayerItemManager::vehicles);
    s.field("moduleTemplates", &PlayerItemManager::moduleTemplates);
}

void registerAgentTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a nested call returns at once too.
    done = true;
    auto& registry = engine::TypeRegistry::instance();
    // Pairs each listed value with its text name; these strings are independent of the C++
    // identifiers, so renaming one side does not rename the other.
    registry.registerEnum<VehicleSpawnType>("VehicleSpawnType", {{"Loadout", VehicleSpawnType::Loadout},
                                                                 {"Template", VehicleSpawnType::Template}});
    registry.registerComponent<GameAgent>("GameAgent");
    registry.registerComponent<GameAgentManager>("GameAgentManager");
    registry.registerComponent<GameAgentVehicleSetupManager>("GameAgentVehicleSetupManager");
    registry.registerComponent<Spawner>("Spawner");
    registry.registerComponent<PilotedVehicleSpawner>("PilotedVehicleSpawner");
    registry.registerComponent<VehicleSpawner>("VehicleSpawner");
    registry.registerComponent<PlayerItemManager>("PlayerItemManager");
    registry.registerComponent<Respawner>("Respawner");
}

}  // namespace Halden::Skirmish
