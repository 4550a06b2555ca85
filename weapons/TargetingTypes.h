#pragma once

namespace Halden::Skirmish {

/// Registers the combat types that work with radar targets: missiles, their fuse and weapon,
/// and the trackable module linker.
void registerTargetingTypes();

}  // namespace Halden::Skirmish
