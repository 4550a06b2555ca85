#include "engine/store/KeepAside.h"

#include <fmt/format.h>

#include <system_error>

namespace engine::store {
namespace fs = std::filesystem;
namespace {

constexpr const char* kMovedCompanions[] = {"-wal", "-journal"};

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

bool taken(const fs::path& name) {
    std::error_code ec;
    // symlink_status, so that even a dangling link counts as taken and is never replaced.
    if (fs::exists(fs::symlink_status(name, ec))) return true;
    for (const char* companion : kMovedCompanions) {
        if (fs::exists(fs::symlink_status(withSuffix(name, companion), ec))) return true;
    }
    return false;
}

}  // namespace

std::string utcStamp(std::time_t time) {
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text, n);
}

fs::path keptName(const fs::path& file, std::string_view stamp) {
    const fs::path base = withSuffix(file, fmt::format(".corrupt-{}", stamp));
    fs::path candidate = base;
    for (int n = 1; taken(candidate); ++n)
        candidate = withSuffix(base, fmt::format("-{}", n));
    return candidate;
}

fs::path keepAside(const fs::path& file, std::string& error) {
    fs::path kept = keptName(file, utcStamp(std::time(nullptr)));
    std::error_code ec;
    fs::rename(file, kept, ec);
    if (ec) {
        error = fmt::format("cannot rename it to '{}': {}", kept.string(), ec.message());
        return {};
    }
    for (const char* companion : kMovedCompanions) {
        const fs::path from = withSuffix(file, companion);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        // Opening the file for inspection leaves an empty log behind; that one carries nothing.
        std::error_code sizeError;
        if (fs::file_size(from, sizeError) == 0 && !sizeError) {
            fs::remove(from, ec);
        } else {
            fs::rename(from, withSuffix(kept, companion), ec);
        }
        if (ec) {
            error = fmt::format("kept it as '{}' but cannot move '{}' along: {}", kept.string(),
                                from.string(), ec.message());
            return {};
        }
    }
    // The shared-memory index is rebuilt from the log on open; a stale one must not survive.
    fs::remove(withSuffix(file, "-shm"), ec);
    return kept;
}

}  // namespace engine::store
