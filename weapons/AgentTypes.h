#pragma once

namespace Halden::Skirmish {

/// Registers the pilots, the agent manager, the spawners and the vehicle set-up for occupants
/// with the type registry. Safe to call more than once.
void registerAgentTypes();

}  // namespace Halden::Skirmish
