#pragma once
// For allocation tests of navigation code: routes Detour's allocator through the binary's
// allocation counter (engine/testing/AllocationCounter.h), so a test that finds no allocations
// has also seen none inside Detour. Include it in exactly one source of the test binary.

#include <DetourAlloc.h>

#include <cstdlib>

#include "engine/testing/AllocationCounter.h"

namespace engine::testing {

inline void* countedDetourAlloc(std::size_t size, dtAllocHint) {
    countAllocation();
    return std::malloc(size ? size : 1);
}

/// True once Detour counts its allocations. Installed before main, so nothing Detour allocated
/// without it is freed through it.
inline const bool detourCountsAllocations = [] {
    dtAllocSetCustom(&countedDetourAlloc, &std::free);
    return true;
}();

}  // namespace engine::testing
