#pragma once
// Game-controller mapping databases in SDL's community text format: one controller a line,
// "GUID,name,button:binding,...,platform:Linux,", with '#' comment lines. Needs SDL's
// game-controller subsystem started.

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::input {

struct MappingLoad {
    int loaded = 0;     ///< mappings SDL took (new ones and ones that replaced an earlier mapping)
    int skipped = 0;    ///< mappings for another platform
    int refused = 0;    ///< lines SDL could not read; each is logged as a warning with its line
    std::string error;  ///< why the file could not be read at all; empty otherwise

    bool ok() const { return error.empty(); }
};

/// Files larger than this are refused unread.
inline constexpr std::uintmax_t kMaxMappingFileBytes = std::uintmax_t{4} << 20;

/// Adds every mapping of `file` meant for this platform (or for every platform) to SDL's table.
/// A later mapping for the same controller replaces an earlier one, so load the game's own
/// database first and the player's after it.
MappingLoad loadControllerMappings(const std::filesystem::path& file);

}  // namespace engine::input
