#pragma once
// A fingerprint of a runtime's whole game state, for proving that two runs played the same game
// and, when they did not, for naming the first node or component that differs.
//
// Walks every node of the active and the persistent scene in scene order (inactive ones too):
// its path, active flag and local transform; each component's type, enabled flag and every
// reflected field (references as scene paths, never as handles or addresses); each rigid body's
// position, rotation and velocities; and the game clock and gameplay random stream. Floats count
// bit for bit.
//
//   const auto before = engine::testing::describeGameState(runA);
//   const auto after = engine::testing::describeGameState(runB);
//   if (auto* d = engine::testing::firstDifference(before, after)) log::warn("{} differs", d->what);

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace engine::testing {

/// One part of the state: "/Robots/Robot0 node", "/Robots/Robot0#Damageable", "clock".
struct StatePart {
    enum class Kind { Clock, Node, Component };
    Kind kind = Kind::Clock;
    std::string what;
    std::uint64_t hash = 0;
    friend bool operator==(const StatePart&, const StatePart&) = default;
};

struct GameStateHash {
    std::uint64_t hash = 0;
    std::size_t nodes = 0;
    std::size_t components = 0;
    friend bool operator==(const GameStateHash&, const GameStateHash&) = default;
};

/// The state part by part, in walk order.
std::vector<StatePart> describeGameState(const Runtime& runtime);
/// The whole state in one number.
GameStateHash hashGameState(const Runtime& runtime);
/// The first part where `a` and `b` differ (a part only one of them has counts), or nullptr.
const StatePart* firstDifference(const std::vector<StatePart>& a, const std::vector<StatePart>& b);

}  // namespace engine::testing
