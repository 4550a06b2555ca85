#pragma once

namespace Halden::Skirmish::Radar {

/// Registers every reflected type of the combat HUD (manager, boxes, radar scope, cursor,
/// distance labels, hologram, colour managers and palette). Safe to call more than once.
void registerRadarHudTypes();

}  // namespace Halden::Skirmish::Radar
