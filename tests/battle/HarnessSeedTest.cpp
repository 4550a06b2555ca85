// Every test harness starts the random streams from its seed, so what a test draws does not depend
// on what the tests before it in the same process drew.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/testing/Harness.h"

namespace battle {
namespace {

std::vector<int> draws() {
    std::vector<int> out;
    for (int i = 0; i < 8; ++i)
        out.push_back(engine::Random::range(0, 1000));
    return out;
}

TEST(HarnessSeed, EveryHarnessStartsTheStreamsFromItsSeed) {
    std::vector<int> first;
    {
        engine::testing::Harness h;
        EXPECT_EQ(engine::Random::currentSeed(), engine::Random::kDefaultSeed);
        first = draws();
    }
    engine::Random::seed(99);  // a test before this one seeded and drew
    draws();
    {
        engine::testing::Harness h;
        EXPECT_EQ(draws(), first);
    }
    engine::testing::Harness other({.seed = 4});
    EXPECT_EQ(engine::Random::currentSeed(), 4u);
    EXPECT_NE(draws(), first);
}

}  // namespace
}  // namespace battle
