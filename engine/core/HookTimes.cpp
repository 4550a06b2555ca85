/*
 * Sums seconds and call counts per component type, with an index from type address to position in
 * the entry list; clearing keeps both, so stored positions stay valid.
 */
#include "engine/core/HookTimes.h"

namespace engine {

void HookTimes::add(const std::type_info& type, StepHook hook, double seconds) {
    // The size before the push is the new entry's position: a third type gets 2.
    auto [it, inserted] = index_.try_emplace(&type, entries_.size());
    if (inserted) entries_.push_back(Entry{&type, {}, {}});
    Entry& e = entries_[it->second];
    const auto h = static_cast<std::size_t>(hook);
    e.seconds[h] += seconds;
    ++e.calls[h];
}

double HookTimes::total(StepHook hook) const {
    double sum = 0.0;
    for (const Entry& e : entries_)
        sum += e.seconds[static_cast<std::size_t>(hook)];
    return sum;
}

void HookTimes::clear() {
    for (Entry& e : entries_) {
        e.seconds.fill(0.0);
        e.calls.fill(0);
    }
}

}  // namespace engine
