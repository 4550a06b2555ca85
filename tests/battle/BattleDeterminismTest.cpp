// Two fresh runs of the same scripted fight end in the same whole-game state (every node's
// transform, every component's fields, every rigid body, the clock and the random stream), and
// the fight really happens (shots fired, damage dealt), so the state is not of an idle scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/GameStateHash.h"
#include "tests/battle/support/BattleArena.h"

namespace battle {
namespace {

using engine::testing::StatePart;

struct Outcome {
    std::vector<StatePart> state;
    std::uint64_t shots = 0;
    float damage = 0.0f;
};

Outcome fight(std::uint64_t seed, int mechs, int frames, int threads = 1) {
    BattleArena arena({.mechs = mechs, .seed = seed, .physicsThreads = threads});
    arena.step(frames);
    return {engine::testing::describeGameState(arena.runtime()), arena.shotsFired(), arena.damageTaken()};
}

std::string firstDifference(const Outcome& a, const Outcome& b) {
    const StatePart* d = engine::testing::firstDifference(a.state, b.state);
    return d ? d->what : "";
}

TEST(BattleDeterminism, SameSeedSameFightDifferentSeedDifferentFight) {
    engine::log::setLevel(engine::log::Level::Warn);
    constexpr int kMechs = 6;
    constexpr int kFrames = 600;  // 10 s of game time at 1/60 s
    const Outcome first = fight(11, kMechs, kFrames);
    // A bigger fight in between leaves the heap, the object ids and every cache in another state:
    // nothing of the next run may depend on them.
    fight(3, 2 * kMechs, kFrames / 2);
    const Outcome second = fight(11, kMechs, kFrames);
    // The physics world's batched queries split over two threads: the same game.
    const Outcome twoThreads = fight(11, kMechs, kFrames, 2);

    EXPECT_GT(first.shots, 0u);
    EXPECT_GT(first.damage, 0.0f);
    EXPECT_GT(first.state.size(), static_cast<std::size_t>(50 * kMechs));
    EXPECT_EQ(firstDifference(first, second), "");
    EXPECT_EQ(first.shots, second.shots);
    EXPECT_EQ(first.damage, second.damage);
    EXPECT_EQ(firstDifference(first, twoThreads), "");

    // The comparison does tell fights apart: another seed changes the patrols and the AI's choices,
    // and so where the robots are, not only the random stream.
    const Outcome other = fight(12, kMechs, kFrames);
    EXPECT_NE(firstDifference(first, other), "");
    std::size_t differing = 0;
    for (std::size_t i = 0; i < std::min(first.state.size(), other.state.size()); ++i)
        differing += first.state[i] != other.state[i];
    EXPECT_GT(differing, static_cast<std::size_t>(kMechs));
}

}  // namespace
}  // namespace battle
