#pragma once
// Opens a web address in the system browser. Only "https:" addresses with a host are accepted;
// anything else is logged and refused, so content can never make the game launch a local file,
// another scheme or a command. The launcher is replaceable: runs without a desktop (headless,
// tests) keep the null launcher, which opens nothing.

#include <functional>
#include <string>
#include <string_view>

namespace engine::platform {

/// Hands an accepted address to the system; returns whether it was handed over.
using AddressLauncher = std::function<bool(const std::string& address)>;

/// Whether `address` may be opened: "https://" (scheme in any case) followed by a host, and no
/// spaces or control characters anywhere.
bool isOpenableAddress(std::string_view address);

/// Opens `address` through the current launcher after checking it; a refused address is logged
/// as a warning naming it (escaped and cut, see PrintableText.h). Returns whether it was handed to the
/// launcher and accepted there.
bool openAddress(std::string_view address);

/// Installs the launcher (an empty one restores the null launcher).
void setAddressLauncher(AddressLauncher launcher);

/// The desktop launcher: starts xdg-open with the address as its only argument, no shell.
AddressLauncher systemBrowserLauncher();

}  // namespace engine::platform
