#pragma once
// A temporary file name no other test process uses: ctest runs every case as its own process, often
// several at once, so a fixed name in the shared temp folder would be written by two of them.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace tests {

/// A path in the temp folder holding this process's id, a per-process count and `name`; the file
/// is removed when the object goes.
class UniqueTempPath {
public:
    explicit UniqueTempPath(std::string_view name) {
        static std::atomic<unsigned> count{0};
        path_ = std::filesystem::temp_directory_path() / ("ironstride-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(count++) + "-" + std::string(name));
    }
    ~UniqueTempPath() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    UniqueTempPath(const UniqueTempPath&) = delete;
    UniqueTempPath& operator=(const UniqueTempPath&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace tests
