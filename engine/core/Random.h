#pragma once
// The game's random numbers. Every stream is derived from one game seed, so a run is repeated
// exactly by starting it with the same seed. Until someone calls seed(), the seed is
// Random::kDefaultSeed: a run that never chooses one is still repeatable.
//
// The gameplay stream (range/value) feeds everything that changes what happens in the game. The
// effects stream feeds what only shows (camera shake and the like), so that drawing an effect's
// number, or a new effect, never shifts the gameplay numbers. Both produce the same sequence on
// every platform and standard library (the generator and the distributions are our own).

#include <cstdint>

namespace engine {

/// One pseudo-random sequence (xoshiro256**).
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0) { reseed(seed); }

    /// Restarts the sequence from `seed` (any value, 0 included).
    void reseed(std::uint64_t seed);
    /// The next 64 raw bits.
    std::uint64_t next();
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive]; minInclusive when the range is empty.
    float range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    float value() { return range(0.0f, 1.0f); }
    /// Where the sequence stands: equal for two streams that will draw the same numbers next.
    std::uint64_t fingerprint() const;

private:
    std::uint64_t s_[4] = {};
};

class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x1257'5eed'2024'0001ull;

    /// Gameplay stream: uniform integer in [minInclusive, maxExclusive); minInclusive when empty.
    static int range(int minInclusive, int maxExclusive) {
        return gameplay().range(minInclusive, maxExclusive);
    }
    /// Gameplay stream: uniform float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive) {
        return gameplay().range(minInclusive, maxInclusive);
    }
    /// Gameplay stream: uniform float in [0, 1].
    static float value() { return gameplay().value(); }

    /// Restarts every stream from the game seed `seed`.
    static void seed(std::uint64_t seed);
    /// The game seed the streams were last started from.
    static std::uint64_t currentSeed();

    /// Numbers that change what happens in the game (AI choices, timers, spawns, level picks).
    static RandomStream& gameplay();
    /// Numbers that only change what is seen or heard (camera shake, visual jitter).
    static RandomStream& effects();
};

}  // namespace engine
