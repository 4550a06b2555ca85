/*
 * Registers a module's fire interface by name, so content can set its manager options and connect
 * its four events, which the matching operations raise, to whatever does the firing.
 */
#include "combat/triggerables/Triggerable.h"

#include "engine/content/Schema.h"

namespace Halden::Skirmish {

// Operations take calls in and events pass them on, so both sides need an entry here.
void Triggerable::describe(engine::Schema<Triggerable>& s) {
    s.field("managedLocally", &Triggerable::managedLocally)
        .field("defaultTrigger", &Triggerable::defaultTrigger)
        .field("orderingIndex", &Triggerable::orderingIndex)
        .event("onStartTriggering", &Triggerable::onStartTriggering)
        .event("onStopTriggering", &Triggerable::onStopTriggering)
        .event("onTriggerOnce", &Triggerable::onTriggerOnce)
        .event("onSetTriggerLevel", &Triggerable::onSetTriggerLevel)
        .operation("StartTriggering", &Triggerable::StartTriggering)
        .operation("StopTriggering", &Triggerable::StopTriggering)
        .operation("TriggerOnce", &Triggerable::TriggerOnce)
        .operation("SetTriggerLevel", &Triggerable::SetTriggerLevel);
}

}  // namespace Halden::Skirmish
