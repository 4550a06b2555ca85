/*
 * Exposes a team's colour and list of hostile teams to the schema.
 */
#include "combat/Team.h"

#include "engine/content/Schema.h"

namespace Halden::Skirmish {

void Team::describe(engine::Schema<Team>& s) {
    s.field("defaultColor", &Team::defaultColor).field("hostileTeams", &Team::hostileTeams);
}

}  // namespace Halden::Skirmish
