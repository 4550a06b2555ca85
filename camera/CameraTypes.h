#pragma once

namespace Halden::CameraSystem {

/// Registers the camera, shake and rumble types with the content type registry (once).
void registerCameraTypes();

}  // namespace Halden::CameraSystem
