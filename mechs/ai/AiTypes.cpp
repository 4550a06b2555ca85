/*
 * Registers the AI's structs and components with the engine's type registry under fixed text
 * names, and describes the one field that PatrolRoute exposes.
 */
#include "mechs/ai/AiTypes.h"

#include "engine/content/Schema.h"
#include "mechs/ai/AIAssignment.h"
#include "mechs/ai/AIController.h"
#include "mechs/ai/CombatZone.h"
#include "mechs/ai/PatrolRoute.h"

namespace Halden::Skirmish {

void PatrolRoute::describe(engine::Schema<PatrolRoute>& s) {
    s.field("waypoints", &PatrolRoute::waypoints);
}

void registerAiTypes() {
    // The flag keeps its value between calls, so a second call returns before it touches the
    // registry.
    static bool done = false;
    if (done) return;
    done = true;
    auto& registry = engine::TypeRegistry::instance();
    registry.registerStruct<CombatZoneBounds>("CombatZoneBounds");
    registry.registerComponent<CombatZone>("CombatZone");
    registry.registerComponent<PatrolRoute>("PatrolRoute");
    registry.registerComponent<Mechs::AIController>("AIController");
    registry.registerComponent<AIAssignment>("AIAssignment");
}

}  // namespace Halden::Skirmish
