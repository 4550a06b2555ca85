#pragma once

namespace Halden::Skirmish {

/// Registers the input framework types: general and vehicle inputs, conditions, configurable
/// controls and the player's fire controls.
void registerControlTypes();

}  // namespace Halden::Skirmish
