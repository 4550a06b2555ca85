#pragma once
// One game process per data directory: a second one on the same player data would interleave its
// writes with the first one's and fail on the first one's locks.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

/// An exclusive lock on "<data dir>/instance.lock", held until the object dies (or the process
/// ends, however it ends: the system releases it).
class InstanceLock {
public:
    /// Name of the lock file inside the data directory.
    static constexpr const char* kFileName = "instance.lock";

    /// Takes the lock for `dataDir`, creating the directory and the file as needed. Returns
    /// nullptr with `error` set when another process holds it, or when the file cannot be made
    /// or opened in a directory that could be written (a read-only directory, where no store can
    /// be written either, gets a lock that holds nothing).
    static std::unique_ptr<InstanceLock> acquire(const std::filesystem::path& dataDir, std::string& error);

    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    /// Whether this object really holds the lock (false only in a read-only directory).
    bool held() const { return fd_ >= 0; }

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
