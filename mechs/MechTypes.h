#pragma once

namespace Halden::Skirmish {
/// Registers the mech locomotion, gimbal and animation types with the content registry.
void registerMechTypes();
}  // namespace Halden::Skirmish
