/*
 * Draws uniform numbers from one process-wide Mersenne Twister, seeded from the system's random
 * source on first use until seed() restarts it from a given value.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}

}  // namespace

int Random::range(int minInclusive, int maxExclusive) {
    // The distribution requires ordered bounds, so an empty or reversed range is answered here
    // without drawing a number.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Its upper bound is inclusive: range(0, 3) asks for 0 to 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator());
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(generator());
}

float Random::value() {
    return range(0.0f, 1.0f);
}

void Random::seed(std::uint64_t s) {
    generator().seed(s);
}

}  // namespace engine
