#pragma once

namespace Halden::Skirmish {

/// Whether a module works right now. Independent of mounting: set by whoever calls
/// Module::SetModuleActivationState (a relay of the module's health, for example).
enum class ModuleActivationState { Activated = 0, Deactivated = 1, Destroyed = 2 };

}  // namespace Halden::Skirmish
