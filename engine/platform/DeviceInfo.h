#pragma once
// What the game knows about the device it runs on, for the ad networks' device checks. Read from
// the real platform (SDL and the kernel) once; tests and testers may put a stand-in in its place.

#include <optional>
#include <string>

namespace engine::platform {

struct DeviceInfo {
    /// The operating system's description, e.g. "Linux 6.1.0-18-amd64" or "Android OS 8.1.0 / API-27".
    std::string operatingSystem;
    /// The system memory in megabytes.
    int systemMemoryMb = 0;
    /// Whether the game runs on Android.
    bool isAndroid = false;
};

/// The device as the platform describes it, or the stand-in when one is set.
const DeviceInfo& deviceInfo();

/// Puts `standIn` in place of the real device (nullopt goes back to the real one).
void setDeviceInfoStandIn(std::optional<DeviceInfo> standIn);

}  // namespace engine::platform
