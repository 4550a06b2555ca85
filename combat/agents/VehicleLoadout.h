#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Halden::Skirmish {

/// The stored loadout the vehicle spawner reads: which catalogue vehicle was chosen, and per
/// vehicle one module index per mount in mount order ("3 -1 0"; -1 = empty mount).
namespace loadout {

inline constexpr const char* kSelectedVehicleIndexKey = "SelectedVehicleIndex";
std::string moduleLoadoutKey(int vehicleIndex);

/// Parses a stored module loadout. Entries that are not whole numbers, or lie outside
/// [-1, moduleCount), read as -1 (empty) so a damaged value never picks a wrong module; each such
/// entry is reported in `problems` ("entry 2: "x"").
std::vector<int> parseModuleLoadout(std::string_view stored, int moduleCount,
                                    std::vector<std::string>* problems);

}  // namespace loadout
}  // namespace Halden::Skirmish
