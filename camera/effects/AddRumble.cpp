/*
 * Sends one rumble to the scene's RumbleManager after a delay. Enabling the object or calling Run
 * starts a sequence that waits, then passes on the settings. Without a manager, the rumble is
 * dropped.
 */
#include "camera/effects/AddRumble.h"

#include "camera/effects/RumbleManager.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

namespace Halden::Effects {

void AddRumble::onEnable() {
    if (runOnEnable) Run();
}

void AddRumble::Run() {
    Run(defaultDelay);
}

void AddRumble::Run(float delay) {
    // An inactive object starts no sequence, so a Run call on it is lost rather than postponed.
    if (!node()->activeInHierarchy()) return;
    startSequence(runAfter(delay));
}

engine::Sequence AddRumble::runAfter(float delay) {
    co_await engine::wait(delay);
    // Manager, position and levels are read after the wait, so changes made during the delay
    // count.
    if (auto* manager = runtime()->singleIfAny<RumbleManager>()) {
        manager->AddRumble(distanceBased, node()->position(), maxRumbleLevel, attackTime, sustainTime,
                           decayTime);
    }
}

void AddRumble::describe(engine::Schema<AddRumble>& s) {
    // Run is overloaded; the typed pointer picks the version without arguments for the operation.
    void (AddRumble::*run)() = &AddRumble::Run;
    s.field("runOnEnable", &AddRumble::runOnEnable)
        .field("distanceBased", &AddRumble::distanceBased)
        .field("defaultDelay", &AddRumble::defaultDelay)
        .field("maxRumbleLevel", &AddRumble::maxRumbleLevel)
        .field("attackTime", &AddRumble::attackTime)
        .field("sustainTime", &AddRumble::sustainTime)
        .field("decayTime", &AddRumble::decayTime)
        .operation("Run", run);
}

}  // namespace Halden::Effects
