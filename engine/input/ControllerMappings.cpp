/*
 * Feeds a text file of controller mappings line by line into SDL's table and counts what became of
 * each. Blank and comment lines pass uncounted, lines for another platform are skipped, and a
 * refused line is logged without stopping the rest. Nothing is rolled back, so mappings SDL took
 * earlier stay in place.
 */
#include "engine/input/ControllerMappings.h"

#include <fstream>
#include <string_view>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace engine::input {
namespace {

std::string_view trimmed(std::string_view s) {
    // Carriage returns are stripped because the file is opened in binary mode, so CRLF line ends
    // reach this point intact.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

/// The platform a mapping line names ("platform:Linux,"), or empty when it names none.
std::string_view platformOf(std::string_view line) {
    constexpr std::string_view key = "platform:";
    const auto at = line.find(key);
    if (at == std::string_view::npos) return {};
    const std::string_view rest = line.substr(at + key.size());
    return rest.substr(0, rest.find(','));
}

}  // namespace

MappingLoad loadControllerMappings(const std::filesystem::path& file) {
    MappingLoad result;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        result.error = file.string() + ": cannot be read";
        return result;
    }
    if (size > kMaxMappingFileBytes) {
        result.error = file.string() + ": larger than the 4 MiB a controller mapping file may have";
        return result;
    }
    const std::string_view platform = SDL_GetPlatform();
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string_view text = trimmed(line);
        if (text.empty() || text.front() == '#') continue;
        const std::string_view linePlatform = platformOf(text);
        if (!linePlatform.empty() && linePlatform != platform) {
            ++result.skipped;
            continue;
        }
        // SDL takes a null-terminated string, which a trimmed view into the line need not be.
        const std::string mapping(text);
        // SDL returns 0 when it updates a mapping it already had, so only a negative result counts
        // as refused.
        if (SDL_GameControllerAddMapping(mapping.c_str()) < 0) {
            ++result.refused;
            log::warn("input: {}:{}: not a controller mapping ({})", file.string(), lineNo, SDL_GetError());
            continue;
        }
        ++result.loaded;
    }
    return result;
}

}  // namespace engine::input
