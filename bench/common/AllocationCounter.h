#pragma once
// Counts heap allocations made by the benchmark binary that links AllocationCounter.cpp
// (it replaces the global operator new).

#include <cstdint>

namespace bench {
std::uint64_t allocationCount();
}  // namespace bench
