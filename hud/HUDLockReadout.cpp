/*
 * Shows the state of one target locker as a text and a fill bar. onStart gathers the vehicle's
 * lockers once and builds their three texts in advance; after each update Leading picks the locker
 * to show, and the panel, label and bar follow its state. Without an active locker the panel is
 * hidden and the rest is left alone.
 */
#include "hud/HUDLockReadout.h"

#include <algorithm>

#include "combat/Module.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "radar/TargetLocker.h"

namespace Halden::Skirmish::Radar {

void HUDLockReadout::onStart() {
    entries_.clear();
    if (!vehicle) return;
    std::vector<TargetLocker*> lockers;
    vehicle->getComponentsInChildren(lockers, true);
    for (TargetLocker* l : lockers) {
        const Module* module = l->node()->getComponentInParent<Module>();
        const std::string name = module ? module->label + "  " : std::string();
        // The texts are indexed by the numeric lockState, so their order must match that enum. A
        // module labelled "Left" gives "Left  LOCKING"; a locker outside a module shows the bare
        // state.
        entries_.push_back(
            {engine::Ref<TargetLocker>(l), {name + noLockLabel, name + lockingLabel, name + lockedLabel}});
    }
}

const HUDLockReadout::Entry* HUDLockReadout::Leading() const {
    const Entry* best = nullptr;
    for (const Entry& e : entries_) {
        const TargetLocker* l = e.locker.get();
        if (!l || !l->node()->activeInHierarchy()) continue;
        // Relies on higher enum values being closer to a lock. The strict comparison keeps the
        // first locker found on a tie, so the readout does not jump between equals.
        if (!best || static_cast<int>(l->lockState) > static_cast<int>(best->locker->lockState)) best = &e;
    }
    return best;
}

void HUDLockReadout::afterUpdate() {
    const Entry* e = Leading();
    if (panel && panel->activeSelf() != (e != nullptr)) panel->setActive(e != nullptr);
    if (!e) return;
    const TargetLocker& l = *e->locker;
    const std::string& text = e->texts[static_cast<int>(l.lockState)];
    if (label && label->text != text) label->text.assign(text);
    if (!progressFill) return;
    float fill = 0.0f;
    if (l.lockState == LockState::Locked) {
        fill = 1.0f;
    } else if (l.lockState == LockState::Locking) {
        const float elapsed = static_cast<float>(engine::Time::time()) - l.lockStateChangeTime;
        // With a lockingTime of 3 seconds, 1.2 seconds after the state change fill the bar to 0.4.
        // A zero lockingTime counts as full and avoids the division.
        fill = l.lockingTime > 0.0f ? std::clamp(elapsed / l.lockingTime, 0.0f, 1.0f) : 1.0f;
    }
    progressFill->fillAmount = fill;
}

void HUDLockReadout::describe(engine::Schema<HUDLockReadout>& s) {
    s.field("vehicle", &HUDLockReadout::vehicle)
        .field("panel", &HUDLockReadout::panel)
        .field("label", &HUDLockReadout::label)
        .field("progressFill", &HUDLockReadout::progressFill)
        .field("noLockLabel", &HUDLockReadout::noLockLabel)
        .field("lockingLabel", &HUDLockReadout::lockingLabel)
        .field("lockedLabel", &HUDLockReadout::lockedLabel);
}

}  // namespace Halden::Skirmish::Radar
