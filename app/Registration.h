#pragma once

namespace app {
/// Registers every reflected type of the engine and the game with the type registry (once).
void registerAllTypes();
}  // namespace app
