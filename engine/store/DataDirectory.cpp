/*
 * Builds the per-user data path from environment variables, with the user database as a fallback.
 */
#include "engine/store/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine {
namespace fs = std::filesystem;
namespace {

fs::path homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 even when no entry matches, so found is tested as well; pw_dir points
    // into buffer, and the returned path copies it before buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

fs::path defaultDataDirectory() {
    // Relative values are invalid for XDG variables and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "ironstride";
    }
    return homeDirectory() / ".local" / "share" / "ironstride";
}

}  // namespace engine
