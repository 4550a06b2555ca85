#pragma once
// Time spent in the components' step hooks, summed per component type and hook. The runtime
// fills it only while one is set with Runtime::measureHooks; otherwise the hooks run without a
// single clock read. Profiling aid for benchmarks and tools: each call costs one clock read.

#include <array>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/StepHooks.h"

namespace engine {

class HookTimes {
public:
    struct Entry {
        const std::type_info* type = nullptr;
        std::array<double, kStepHookCount> seconds{};
        std::array<std::uint64_t, kStepHookCount> calls{};
    };

    /// Adds one call of `hook` on a component of dynamic type `type`.
    void add(const std::type_info& type, StepHook hook, double seconds);
    /// One entry per component type seen, in the order first seen.
    const std::vector<Entry>& entries() const { return entries_; }
    /// Seconds of `hook` over every type.
    double total(StepHook hook) const;
    /// Zeroes every figure, keeping the types (so a later measured frame allocates nothing).
    void clear();

private:
    std::vector<Entry> entries_;
    std::unordered_map<const std::type_info*, std::size_t> index_;
};

}  // namespace engine
