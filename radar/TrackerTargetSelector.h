#pragma once

#include "engine/core/Ref.h"
#include "radar/TargetSelector.h"

namespace Halden::Skirmish::Radar {

class Tracker;

/// A selector whose candidates are a tracker's targets (the very list the tracker refills every
/// frame): a target that leaves tracking stops being selected at once.
class TrackerTargetSelector : public TargetSelector {
public:
    engine::Ref<Radar::Tracker> tracker;

    Radar::Tracker* Tracker() const { return tracker.get(); }
    /// Leaves the old tracker (dropping the selection silently and every candidate), then walks
    /// `t`'s targets and follows its stopped-tracking event.
    void SetTracker(Radar::Tracker* t);

    /// tracker := the Tracker on the same object.
    void reset() override;
    /// Follows the tracker of the field (the one on the same object unless content names another).
    void onReady() override;
    void onDestroy() override;

    static void describe(engine::Schema<TrackerTargetSelector>& s);
};

}  // namespace Halden::Skirmish::Radar
