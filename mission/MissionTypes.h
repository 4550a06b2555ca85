#pragma once

/// Registers every reflected type of the mech HUD add-ons (damage diagram, weapon list,
/// cooldowns, jetpack fuel, mini-map, ammunition, jet exhaust, button helpers). Safe to call
/// more than once.
void registerMissionTypes();
