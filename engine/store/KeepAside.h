#pragma once
// Moving an unreadable store file out of the way without ever overwriting an earlier kept file.

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::store {

/// Formats `time` in UTC as "20240131T235959Z".
std::string utcStamp(std::time_t time);

/// The first unused name of the form "<file>.corrupt-<stamp>", then "<file>.corrupt-<stamp>-1",
/// "-2", ... A name counts as used when the file or its "-wal" or "-journal" companion exists.
std::filesystem::path keptName(const std::filesystem::path& file, std::string_view stamp);

/// Renames `file` to keptName(file, now) and takes its write-ahead log and rollback journal along,
/// since they hold its latest commits (empty ones are deleted); deletes the shared-memory index. Returns the
/// kept path, or an empty path with `error` describing the failure.
std::filesystem::path keepAside(const std::filesystem::path& file, std::string& error);

}  // namespace engine::store
