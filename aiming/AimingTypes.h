#pragma once

namespace Halden::Skirmish {

/// Registers the aiming helpers with the content type registry (once).
void registerAimingTypes();

}  // namespace Halden::Skirmish
