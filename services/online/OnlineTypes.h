#pragma once

#include <string_view>

/// Registers the online services' components and records for content, installs the desktop
/// review service and takes note of the app's version string (once).
void registerOnlineTypes(std::string_view appVersion = {});
