// The long version of the determinism check: a hundred robots for 3000 frames, twice.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/battle/support/BattleArena.h"
#include "tests/battle/support/BodyStateHash.h"

namespace battle {
namespace {

TEST(BattleSoak, HundredMechsFor3000FramesRepeat) {
    engine::log::setLevel(engine::log::Level::Warn);
    BodyStateHash hashes[2];
    for (BodyStateHash& h : hashes) {
        BattleArena arena({.mechs = 100, .seed = 5});
        arena.step(3000);
        EXPECT_GT(arena.shotsFired(), 0u);
        EXPECT_GT(arena.damageTaken(), 0.0f);
        h = hashBodies(arena.runtime());
    }
    EXPECT_EQ(hashes[0].bodies, hashes[1].bodies);
    EXPECT_EQ(hashes[0].hash, hashes[1].hash);
}

}  // namespace
}  // namespace battle
