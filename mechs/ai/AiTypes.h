#pragma once

namespace Halden::Skirmish {

/// Registers the mech AI, its patrol routes and combat zones, and the aim helpers.
void registerAiTypes();

}  // namespace Halden::Skirmish
