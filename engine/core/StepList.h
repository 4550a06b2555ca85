#pragma once
// The components one step hook runs on, by execution order, then first enabling. A component
// that joins waits aside until the list is next settled (at the start of the hook's phase), so
// those joining during a phase run from the next phase on; one that leaves leaves a hole, dropped
// at the next settling. Settling keeps the untouched head in place and merges only the tail.

#include <cstddef>
#include <vector>

#include "engine/core/StepHooks.h"

namespace engine {

class Component;

class StepList {
public:
    explicit StepList(StepHook hook);

    /// Order of the step lists and of starts: execution order, then first enabling.
    static bool runsBefore(const Component& a, const Component& b);

    /// Adds `c` (not in the list) from the next settling on.
    void join(Component& c);
    /// Removes `c` if it is in the list or joining it.
    void leave(Component& c);
    /// Drops the holes and merges the components that joined, in order.
    void settle();

    /// Slots of the settled list; a slot is null once its component has left.
    std::size_t size() const { return live_.size(); }
    Component* at(std::size_t i) const { return live_[i]; }

private:
    StepHook hook_;
    std::vector<Component*> live_;     ///< by (order, first enabling); holes are null
    std::vector<Component*> joining_;  ///< joined since the list was last settled
    bool hasHoles_ = false;
    std::size_t firstHole_ = 0;  ///< lowest hole of live_ while hasHoles_
};

}  // namespace engine
