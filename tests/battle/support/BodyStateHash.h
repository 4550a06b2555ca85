#pragma once
// One number for the state of every rigid body in a runtime's scenes: position, rotation,
// velocity and angular velocity, bit for bit, walked in scene order (depth first, sibling order),
// inactive nodes included. Two runs that agree on it moved every body identically.

#include <cstddef>
#include <cstdint>

namespace engine {
class Runtime;
}

namespace battle {

struct BodyStateHash {
    std::uint64_t hash = 0;
    std::size_t bodies = 0;
};

BodyStateHash hashBodies(const engine::Runtime& runtime);

}  // namespace battle
