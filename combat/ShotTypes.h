#pragma once

namespace Halden::Skirmish {

/// Registers the shot types: projectiles, detonation, pooling, beams and module linkers.
void registerShotTypes();

}  // namespace Halden::Skirmish
