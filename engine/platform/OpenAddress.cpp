/*
 * Checks an address, then passes it to whichever launcher is installed in a process-wide slot. The
 * slot starts empty, which means nothing is opened. The desktop launcher starts a child process
 * without waiting for it, and collects finished children on its next call.
 */
#include "engine/platform/OpenAddress.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PrintableText.h"

extern char** environ;

namespace engine::platform {

namespace {

AddressLauncher& launcher() {
    static AddressLauncher current;
    return current;
}

bool startsWithHttps(std::string_view address) {
    constexpr std::string_view scheme = "https://";
    if (address.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        // The cast keeps bytes above 0x7F from reaching tolower as negative values, which would be
        // undefined.
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
    }
    return true;
}

/// Collects browser launchers that have finished, so none lingers as a zombie.
void reapFinished(std::vector<pid_t>& children) {
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        // Zero means the child is still running, so it stays listed; a reaped pid or an error (-1)
        // drops the entry.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace

bool isOpenableAddress(std::string_view address) {
    if (!startsWithHttps(address)) return false;
    const std::string_view rest = address.substr(8);
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

bool openAddress(std::string_view address) {
    if (!isOpenableAddress(address)) {
        log::warn("Refused to open \"{}\": only https: addresses with a host are opened",
                  printableText(address));
        return false;
    }
    if (!launcher()) {
        log::info("Not opening {}: no browser in this run", printableText(address));
        return false;
    }
    return launcher()(std::string(address));
}

void setAddressLauncher(AddressLauncher l) {
    launcher() = std::move(l);
}

AddressLauncher systemBrowserLauncher() {
    // The child list lives inside the closure, hence mutable: it has to persist from one call to
    // the next.
    return [children = std::vector<pid_t>{}](const std::string& address) mutable {
        reapFinished(children);
        std::string program = "xdg-open";
        // argv takes non-const char pointers, so the strings are copied into writable locals.
        std::string argument = address;
        char* argv[] = {program.data(), argument.data(), nullptr};
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
        // posix_spawnp returns the error number itself. Success means only that the process
        // started, not that a page opened.
        if (rc != 0) {
            log::warn("Could not open {}: starting xdg-open failed (error {})", printableText(address), rc);
            return false;
        }
        children.push_back(pid);
        return true;
    };
}

}  // namespace engine::platform
