/*
 * Hides the node through a delayed call that onEnable starts and onDisable cancels.
 */
#include "mission/world/DisableAfterTime.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"

void DisableAfterTime::onEnable() {
    pending_ = callLater(time, [this] {
        // Cleared before the node is hidden, so an onDisable that follows finds no call to cancel.
        pending_ = 0;
        node()->setActive(false);
    });
}

void DisableAfterTime::onDisable() {
    if (pending_ != 0) cancelCall(pending_);
    pending_ = 0;
}

void DisableAfterTime::describe(engine::Schema<DisableAfterTime>& s) {
    s.field("time", &DisableAfterTime::time);
}
