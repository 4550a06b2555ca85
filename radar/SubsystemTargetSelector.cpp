/*
 * Follows the parent selector's selection event and swaps its own candidate list to match the
 * parent's new target.
 */
#include "radar/SubsystemTargetSelector.h"

#include "engine/content/Schema.h"
#include "radar/Trackable.h"

namespace Halden::Skirmish::Radar {

void SubsystemTargetSelector::onStart() {
    if (TargetSelector* parent = parentTargetSelector.get())
        parent->onSelectedTargetChanged.add(this, &SubsystemTargetSelector::OnParentTargetChanged);
}

void SubsystemTargetSelector::OnParentTargetChanged(Trackable* p) {
    if (p) {
        // With p as owner, Candidates reads as empty once p is gone, since the list lives inside
        // p.
        shareCandidates(&p->childTrackables, p);
    } else {
        clearCandidates();
    }
    // With no candidates this drops the old selection.
    if (scanEveryFrame) SelectFirstSelectableTarget();
}

void SubsystemTargetSelector::describe(engine::Schema<SubsystemTargetSelector>& s) {
    s.base<TargetSelector>().field("parentTargetSelector", &SubsystemTargetSelector::parentTargetSelector);
}

}  // namespace Halden::Skirmish::Radar
