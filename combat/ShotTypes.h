#pragma once

namespace Halden::Skirmish {

/// Registers the shot and fire-control types: triggerables, repeaters, launchers, projectiles,
/// detonation, pooling, beams and module linkers.
void registerShotTypes();

}  // namespace Halden::Skirmish
