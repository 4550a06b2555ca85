/*
 * Keeps the components of one step hook sorted while they come and go during iteration. join and
 * leave only record a change, in joining_ or as a null, so the indices of a running loop stay
 * valid; settle then applies the changes together. Each component's step slot stores its position,
 * which lets leave work without a search.
 */
#include "engine/core/StepList.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

StepList::StepList(StepHook hook) : hook_(hook) {
    live_.reserve(1024);
}

bool StepList::runsBefore(const Component& a, const Component& b) {
    if (a.order_ != b.order_) return a.order_ < b.order_;
    return a.enableSeq_ < b.enableSeq_;
}

void StepList::join(Component& c) {
    Component::StepSlot& slot = c.stepSlots_[static_cast<std::size_t>(hook_)];
    slot.listing = Component::Listing::Joining;
    slot.index = static_cast<int>(joining_.size());
    joining_.push_back(&c);
}

void StepList::leave(Component& c) {
    Component::StepSlot& slot = c.stepSlots_[static_cast<std::size_t>(hook_)];
    switch (slot.listing) {
        case Component::Listing::None:
            return;
        case Component::Listing::Listed: {
            const auto index = static_cast<std::size_t>(slot.index);
            live_[index] = nullptr;
            // firstHole_ is stale while hasHoles_ is false, so the first hole after a settling
            // overwrites it instead of taking the minimum.
            firstHole_ = hasHoles_ ? std::min(firstHole_, index) : index;
            hasHoles_ = true;
            break;
        }
        case Component::Listing::Joining:
            joining_[static_cast<std::size_t>(slot.index)] = nullptr;
            break;
    }
    slot = {};
}

void StepList::settle() {
    if (!hasHoles_ && joining_.empty()) return;
    // Everything before the first hole and before the first joined component keeps its place and
    // its index: only the tail is compacted, merged and renumbered.
    const std::size_t firstHole = hasHoles_ ? firstHole_ : live_.size();
    std::size_t kept = firstHole;
    for (std::size_t k = firstHole; k < live_.size(); ++k) {
        if (live_[k]) live_[kept++] = live_[k];
    }
    std::size_t joined = 0;
    for (Component* c : joining_) {
        if (c) joining_[joined++] = c;
    }
    joining_.resize(joined);
    std::sort(joining_.begin(), joining_.end(),
              [](const Component* a, const Component* b) { return runsBefore(*a, *b); });
    // Merge from the back: both runs are sorted, and the joined ones go into the grown tail.
    live_.resize(kept + joined);
    // With orders 1, 3, 5 listed and 4 joining, 5 moves to index 3 and 4 lands at index 2, where w
    // stops; 1 and 3 are not touched.
    std::size_t i = kept, j = joined, w = kept + joined;
    while (j > 0) {
        Component* a = i > 0 ? live_[i - 1] : nullptr;
        Component* b = joining_[j - 1];
        if (a && runsBefore(*b, *a)) {
            live_[--w] = a;
            --i;
        } else {
            live_[--w] = b;
            --j;
        }
    }
    const auto h = static_cast<std::size_t>(hook_);
    // Dropped holes shift components even when nothing joined, so renumbering starts at the lower
    // of the first hole and w.
    for (std::size_t k = std::min(firstHole, w); k < live_.size(); ++k) {
        live_[k]->stepSlots_[h] = {Component::Listing::Listed, static_cast<int>(k)};
    }
    joining_.clear();
    hasHoles_ = false;
}

}  // namespace engine
