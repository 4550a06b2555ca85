/*
 * Activates the referenced node each time this component is enabled, and does nothing if none is
 * set.
 */
#include "mission/world/one_star.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"

void one_star::onEnable() {
    if (police_cr) police_cr->setActive(true);
}

void one_star::describe(engine::Schema<one_star>& s) {
    s.field("police_cr", &one_star::police_cr);
}
