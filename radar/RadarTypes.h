#pragma once

namespace Halden::Skirmish::Radar {

/// Registers every reflected type of the radar (trackables, trackers, selectors, lockers,
/// leaders, linkers and radar sounds) and the computed members linked variables may read.
/// Needs the combat types; safe to call more than once.
void registerRadarTypes();

}  // namespace Halden::Skirmish::Radar
