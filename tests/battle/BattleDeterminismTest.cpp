// Two fresh runs of the same scripted fight move every rigid body identically, and the fight
// really happens (shots fired, damage dealt), so the hash is not of an idle scene.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/battle/support/BattleArena.h"
#include "tests/battle/support/BodyStateHash.h"

namespace battle {
namespace {

struct Outcome {
    BodyStateHash bodies;
    std::uint64_t shots = 0;
    float damage = 0.0f;
};

Outcome fight(std::uint64_t seed, int mechs, int frames) {
    BattleArena arena({.mechs = mechs, .seed = seed});
    arena.step(frames);
    return {hashBodies(arena.runtime()), arena.shotsFired(), arena.damageTaken()};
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

    EXPECT_GT(first.shots, 0u);
    EXPECT_GT(first.damage, 0.0f);
    EXPECT_GE(first.bodies.bodies, static_cast<std::size_t>(kMechs));
    EXPECT_EQ(first.bodies.bodies, second.bodies.bodies);
    EXPECT_EQ(first.bodies.hash, second.bodies.hash);
    EXPECT_EQ(first.shots, second.shots);
    EXPECT_EQ(first.damage, second.damage);

    // The hash does tell fights apart: another seed changes the patrols and the AI's choices.
    const Outcome other = fight(12, kMechs, kFrames);
    EXPECT_NE(first.bodies.hash, other.bodies.hash);
}

}  // namespace
}  // namespace battle
