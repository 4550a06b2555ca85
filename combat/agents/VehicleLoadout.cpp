/*
 * Builds the storage key for a vehicle's modules and turns the stored text into module indices,
 * keeping a place for each bad entry so that later ones still match their mounts.
 */
#include "combat/agents/VehicleLoadout.h"

#include <charconv>

namespace Halden::Skirmish::loadout {

std::string moduleLoadoutKey(int vehicleIndex) {
    return "VehicleModuleLoadout" + std::to_string(vehicleIndex);
}

std::vector<int> parseModuleLoadout(std::string_view stored, int moduleCount,
                                    std::vector<std::string>* problems) {
    std::vector<int> entries;
    std::size_t pos = 0;
    while (pos < stored.size()) {
        std::size_t end = stored.find(' ', pos);
        if (end == std::string_view::npos) end = stored.size();
        const std::string_view token = stored.substr(pos, end - pos);
        pos = end + 1;
        // Repeated or leading spaces give empty tokens, which take up no mount position.
        if (token.empty()) continue;
        int value = -1;
        const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        // Parsing may stop early, as in "3x", so the end is checked too. With 4 modules, "3 7 -1"
        // gives 3, -1, -1 and reports entry 1.
        const bool whole = ec == std::errc() && ptr == token.data() + token.size();
        if (!whole || value < -1 || value >= moduleCount) {
            if (problems) {
                problems->push_back("entry " + std::to_string(entries.size()) + ": \"" + std::string(token) +
                                    "\"");
            }
            value = -1;
        }
        entries.push_back(value);
    }
    return entries;
}

}  // namespace Halden::Skirmish::loadout
