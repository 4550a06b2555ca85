// The long version of the determinism check: a hundred robots for 3000 frames, twice, on one
// physics thread and on two.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/GameStateHash.h"
#include "tests/battle/support/BattleArena.h"

namespace battle {
namespace {

TEST(BattleSoak, HundredMechsFor3000FramesRepeat) {
    engine::log::setLevel(engine::log::Level::Warn);
    std::vector<engine::testing::StatePart> states[2];
    for (int run = 0; run < 2; ++run) {
        BattleArena arena({.mechs = 100, .seed = 5, .physicsThreads = run + 1});
        arena.step(3000);
        EXPECT_GT(arena.shotsFired(), 0u);
        EXPECT_GT(arena.damageTaken(), 0.0f);
        states[run] = engine::testing::describeGameState(arena.runtime());
    }
    const engine::testing::StatePart* d = engine::testing::firstDifference(states[0], states[1]);
    EXPECT_EQ(d, nullptr) << "first difference at " << (d ? d->what : "");
}

}  // namespace
}  // namespace battle
