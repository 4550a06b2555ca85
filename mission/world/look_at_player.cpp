/*
 * Re-aims the node at the target's current position every update; without a target the rotation is
 * left alone.
 */
#include "mission/world/look_at_player.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"

void look_at_player::update() {
    if (target) node()->lookAt(target->position());
}

void look_at_player::describe(engine::Schema<look_at_player>& s) {
    s.field("target", &look_at_player::target);
}
