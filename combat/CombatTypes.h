#pragma once

namespace Halden::Skirmish {

/// Registers every reflected type of the combat core (components, records, enumerations and
/// identity assets) with the type registry. Safe to call more than once.
void registerCombatTypes();

}  // namespace Halden::Skirmish
