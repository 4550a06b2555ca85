#pragma once
// The game's random numbers: one generator for the run, reseedable so tests are repeatable.

#include <cstdint>

namespace engine {

class Random {
public:
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    static float value();
    static void seed(std::uint64_t seed);
};

}  // namespace engine
