#pragma once
// Small synthetic clips for the audio device tests.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio::testing {

/// A mono sine of `seconds` at `hz` and amplitude `level` (of full scale).
inline std::shared_ptr<const AudioClip> sine(double seconds, int rate = 44100, double hz = 440.0,
                                             double level = 0.5) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(
            std::lround(level * 32767.0 * std::sin(2.0 * M_PI * hz * double(i) / rate)));
    return AudioClip::fromSamples("sine" + std::to_string(hz), 1, rate, std::move(samples));
}

}  // namespace engine::audio::testing
