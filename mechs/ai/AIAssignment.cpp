/*
 * Copies the route and zone into the controller once, at creation; later changes to these fields
 * don't reach it.
 */
#include "mechs/ai/AIAssignment.h"

#include "engine/content/Schema.h"
#include "mechs/ai/AIController.h"
#include "mechs/ai/CombatZone.h"
#include "mechs/ai/PatrolRoute.h"

namespace Halden::Skirmish {

void AIAssignment::onCreate() {
    if (!controller) return;
    // An unset reference leaves the controller's own value in place.
    if (patrolRoute) controller->patrolRoute = patrolRoute;
    if (combatZone) controller->combatZone = combatZone;
}

void AIAssignment::describe(engine::Schema<AIAssignment>& s) {
    s.field("controller", &AIAssignment::controller);
    s.field("patrolRoute", &AIAssignment::patrolRoute);
    s.field("combatZone", &AIAssignment::combatZone);
}

}  // namespace Halden::Skirmish
