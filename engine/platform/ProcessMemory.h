#pragma once
// How much memory this process holds, for the log: long runs are judged by it.

#include <optional>

namespace engine::platform {

struct ProcessMemory {
    /// Bytes the program holds on the heap right now (allocated and not yet freed), in kilobytes.
    /// Unlike the resident size it does not move with the allocator's returns to the system, so
    /// the same point of the same run always reads the same.
    long heapInUseKb = 0;
    /// The resident set size in kilobytes.
    long residentKb = 0;
};

/// What this process holds, or nothing where the system does not tell.
std::optional<ProcessMemory> processMemory();

}  // namespace engine::platform
