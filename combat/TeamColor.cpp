/*
 * Binds the team and colour of a TeamColor to schema field names.
 */
#include "combat/TeamColor.h"

#include "combat/Team.h"
#include "engine/content/Schema.h"

namespace Halden::Skirmish {

void TeamColor::describe(engine::Schema<TeamColor>& s) {
    s.field("team", &TeamColor::team).field("color", &TeamColor::color);
}

}  // namespace Halden::Skirmish
