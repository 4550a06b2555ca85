#pragma once
// Where the game keeps its per-user data (the store, analytics logs) unless told otherwise.

#include <filesystem>

namespace engine {

/// `$XDG_DATA_HOME/ironstride` when that variable holds an absolute path, else
/// `$HOME/.local/share/ironstride`; without HOME, the account's home directory from the user
/// database. The directory is not created here.
std::filesystem::path defaultDataDirectory();

}  // namespace engine
