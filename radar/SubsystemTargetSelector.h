#pragma once

#include "engine/core/Ref.h"
#include "radar/TargetSelector.h"

namespace Halden::Skirmish::Radar {

/// A selector whose candidates are the child trackables (sub-systems) of another selector's
/// current target.
class SubsystemTargetSelector : public TargetSelector {
public:
    engine::Ref<TargetSelector> parentTargetSelector;

    /// Candidates := p's children (the same list), or none; then, when scanning, the first
    /// selectable one.
    virtual void OnParentTargetChanged(Trackable* p);

    void onStart() override;

    static void describe(engine::Schema<SubsystemTargetSelector>& s);
};

}  // namespace Halden::Skirmish::Radar
