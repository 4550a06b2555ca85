#pragma once
// Counts heap allocations in a test or benchmark binary that compiles AllocationCounter.cpp among
// its own sources: that file replaces the global operator new and delete. Not part of any library,
// so only the binaries that ask for it count (and pay for it).

#include <cstdint>

namespace engine::testing {

/// Allocations through operator new (all forms) since the binary started.
std::uint64_t allocationCount();
/// True when this binary's operator new really is the counting one (a test that finds "no
/// allocations" proves nothing otherwise).
bool countsAllocations();
/// Counts one allocation made elsewhere (a library's own allocator hooked by the binary).
void countAllocation();

}  // namespace engine::testing
