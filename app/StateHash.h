#pragma once
// One number for the state a run ends in: every node of the running scenes (name, activity,
// world pose, bit for bit) in tree order, and the frame count and game time. Two runs that end
// in the same state give the same hash; a replay is checked against its recording with it.

#include <cstdint>

namespace engine {
class Runtime;
}

namespace app {

std::uint64_t stateHash(const engine::Runtime& runtime);

}  // namespace app
