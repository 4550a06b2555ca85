#include "engine/platform/DeviceInfo.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <string_view>

namespace engine::platform {
namespace {

std::optional<DeviceInfo>& standInSlot() {
    static std::optional<DeviceInfo> slot;
    return slot;
}

std::string describeOperatingSystem() {
    utsname names{};
    // uname returns nonzero on failure; the bare platform name then serves as the description.
    if (uname(&names) != 0) return SDL_GetPlatform();
    return std::string(names.sysname) + " " + names.release;
}

DeviceInfo readRealDevice() {
    DeviceInfo info;
    info.operatingSystem = describeOperatingSystem();
    info.systemMemoryMb = SDL_GetSystemRAM();
    info.isAndroid = std::string_view(SDL_GetPlatform()) == "Android";
    return info;
}

}  // namespace

const DeviceInfo& deviceInfo() {
    if (standInSlot()) return *standInSlot();
    static const DeviceInfo real = readRealDevice();
    return real;
}

void setDeviceInfoStandIn(std::optional<DeviceInfo> standIn) {
    standInSlot() = std::move(standIn);
}

}  // namespace engine::platform
