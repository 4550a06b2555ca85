#pragma once

namespace Halden::Skirmish {
/// Installs the physics layer's colliders, bodies and collisions behind PhysicsBridge.
void installPhysicsBridge();
}  // namespace Halden::Skirmish
