#pragma once
// Every generated sound with its path under content/audio/.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/sfxgen/Signal.h"

namespace tools::sfxgen {

struct GeneratedSound {
    const char* path;  ///< Relative to the output directory, e.g. "sfx/hit.wav".
    bool loop;         ///< Made to repeat seamlessly.
    Signal (*make)();
};

/// All sounds, in a fixed order.
const std::vector<GeneratedSound>& catalogue();

/// The 16-bit mono WAV image of one sound.
std::vector<std::uint8_t> renderWav(const GeneratedSound& sound);

/// Writes every sound under `outDir` (creating folders). Returns false with `error` on the first failure.
bool writeAll(const std::filesystem::path& outDir, std::string& error);

}  // namespace tools::sfxgen
