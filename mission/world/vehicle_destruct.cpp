/*
 * Schedules the removal of the whole node, not just this component, on enabling.
 */
#include "mission/world/vehicle_destruct.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"

void vehicle_destruct::onEnable() {
    node()->destroy(kDelay);
}

void vehicle_destruct::describe(engine::Schema<vehicle_destruct>&) {}
