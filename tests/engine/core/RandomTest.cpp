// The game's random streams: a fixed default seed, the same sequence for the same seed on every
// platform, independent gameplay and effects streams, and distributions that stay in range and
// reach every value.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

std::vector<float> drawGameplay(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::value());
    return out;
}

// First in the file: in a process of its own (as ctest runs each case) nothing has drawn or
// seeded yet, which is how the game starts.
TEST(Random, UnseededRunsStartFromTheFixedDefaultSeed) {
    EXPECT_EQ(Random::currentSeed(), Random::kDefaultSeed);
    const std::vector<float> unseeded = drawGameplay(16);
    Random::seed(Random::kDefaultSeed);
    EXPECT_EQ(drawGameplay(16), unseeded);
}

TEST(Random, TheSameSeedRepeatsEveryStreamAndAnotherSeedDoesNot) {
    Random::seed(42);
    const std::vector<float> first = drawGameplay(32);
    const float effect = Random::effects().value();
    Random::seed(42);
    EXPECT_EQ(drawGameplay(32), first);
    EXPECT_EQ(Random::effects().value(), effect);
    EXPECT_EQ(Random::currentSeed(), 42u);
    Random::seed(43);
    EXPECT_NE(drawGameplay(32), first);
}

TEST(Random, EffectDrawsNeverShiftTheGameplayStream) {
    Random::seed(9);
    const std::vector<float> quiet = drawGameplay(8);
    Random::seed(9);
    std::vector<float> shaken;
    for (int i = 0; i < 8; ++i) {
        for (int k = 0; k < i; ++k)
            Random::effects().range(-1.0f, 1.0f);
        shaken.push_back(Random::value());
    }
    EXPECT_EQ(shaken, quiet);
    // The two streams are different sequences, not one stream read twice.
    Random::seed(9);
    EXPECT_NE(Random::gameplay().next(), Random::effects().next());
}

TEST(Random, RawSequenceIsTheSameOnEveryPlatform) {
    // Known answers of the generator (seeded through SplitMix64), computed independently.
    struct Case {
        std::uint64_t seed;
        std::array<std::uint64_t, 3> first;
    };
    for (const Case& c : {Case{0, {0x99ec5f36cb75f2b4ull, 0xbf6e1f784956452aull, 0x1a5f849d4933e6e0ull}},
                          Case{12345, {0xbe6a36374160d49bull, 0x214aaa0637a688c6ull, 0xf69d16de9954d388ull}}}) {
        RandomStream s(c.seed);
        for (const std::uint64_t expected : c.first)
            EXPECT_EQ(s.next(), expected) << "seed " << c.seed;
    }
}

TEST(Random, IntegerRangesStayInBoundsAndReachEveryValue) {
    RandomStream s(3);
    struct Case {
        int min, max;
    };
    for (const Case& c : {Case{0, 1}, Case{-1, 1}, Case{0, 3}, Case{-5, 5}, Case{10, 17}}) {
        std::vector<int> seen(static_cast<std::size_t>(c.max - c.min), 0);
        for (int i = 0; i < 4000; ++i) {
            const int v = s.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++seen[static_cast<std::size_t>(v - c.min)];
        }
        const int expected = 4000 / static_cast<int>(seen.size());
        for (int count : seen)
            EXPECT_NEAR(count, expected, expected / 5) << "[" << c.min << ", " << c.max << ")";
    }
    // Empty and reversed ranges give the lower bound; the widest range does not overflow.
    EXPECT_EQ(s.range(4, 4), 4);
    EXPECT_EQ(s.range(4, 2), 4);
    bool negative = false, positive = false;
    for (int i = 0; i < 64; ++i) {
        const int v = s.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangesStayInsideTheirBoundsAndSpreadEvenly) {
    RandomStream s(5);
    std::array<int, 10> buckets{};
    for (int i = 0; i < 10000; ++i) {
        const float v = s.range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        ++buckets[static_cast<std::size_t>(std::min(9.0f, (v + 2.0f) * 2.0f))];
    }
    for (int count : buckets)
        EXPECT_NEAR(count, 1000, 150);
    EXPECT_EQ(s.range(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(s.range(2.0f, 1.0f), 2.0f);
}

}  // namespace
}  // namespace engine
