#include "engine/core/Random.h"

namespace engine {
namespace {

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

/// SplitMix64: spreads one 64-bit seed into well-mixed words for the generator's state.
std::uint64_t splitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Each stream starts from the game seed mixed with its own tag, so the streams are unrelated
// sequences and a stream added later leaves the others as they were.
constexpr std::uint64_t kGameplayTag = 0x67616d65706c6179ull;  // "gameplay"
constexpr std::uint64_t kEffectsTag = 0x0065666665637473ull;   // "effects"

struct Streams {
    std::uint64_t seed = Random::kDefaultSeed;
    RandomStream gameplay{Random::kDefaultSeed ^ kGameplayTag};
    RandomStream effects{Random::kDefaultSeed ^ kEffectsTag};
};

Streams& streams() {
    static Streams s;
    return s;
}

}  // namespace

void RandomStream::reseed(std::uint64_t seed) {
    std::uint64_t state = seed;
    for (std::uint64_t& word : s_)
        word = splitMix(state);
}

std::uint64_t RandomStream::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int RandomStream::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Multiply-and-shift with rejection of the few low products that would bias the result.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    std::uint64_t product = (next() >> 32) * span;
    if (static_cast<std::uint32_t>(product) < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (static_cast<std::uint32_t>(product) < threshold)
            product = (next() >> 32) * span;
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(product >> 32));
}

float RandomStream::range(float minInclusive, float maxInclusive) {
    if (!(maxInclusive > minInclusive)) return minInclusive;
    // 24 random bits: every float step of [0, 1] at that precision, both ends included.
    constexpr float kSteps = static_cast<float>((1u << 24) - 1u);
    const float unit = static_cast<float>(next() >> 40) / kSteps;
    const float v = minInclusive + (maxInclusive - minInclusive) * unit;
    return v < maxInclusive ? v : maxInclusive;
}

std::uint64_t RandomStream::fingerprint() const {
    std::uint64_t h = 0;
    for (const std::uint64_t word : s_)
        h = rotl(h, 17) ^ word;
    return h;
}

void Random::seed(std::uint64_t seed) {
    Streams& s = streams();
    s.seed = seed;
    s.gameplay.reseed(seed ^ kGameplayTag);
    s.effects.reseed(seed ^ kEffectsTag);
}

std::uint64_t Random::currentSeed() {
    return streams().seed;
}

RandomStream& Random::gameplay() {
    return streams().gameplay;
}

RandomStream& Random::effects() {
    return streams().effects;
}

}  // namespace engine
