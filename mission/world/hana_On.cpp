/*
 * Runs a one-shot timer from enabling to recovery; the stored id is non-zero only while that call
 * is pending.
 */
#include "mission/world/hana_On.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "mission/world/PedestrianController.h"

void hana_On::onEnable() {
    recovery_ = callLater(kPanicSeconds, [this] { calmDown(); });
}

void hana_On::onDisable() {
    if (recovery_ != 0) cancelCall(recovery_);
    recovery_ = 0;
}

void hana_On::calmDown() {
    // Cleared before the component disables itself, so that onDisable does not try to cancel the
    // call now running.
    recovery_ = 0;
    if (auto* controller = node()->getComponent<PedestrianController>()) controller->setEnabled(true);
    setEnabled(false);
}

void hana_On::describe(engine::Schema<hana_On>&) {}
