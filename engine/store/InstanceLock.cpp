#include "engine/store/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

std::unique_ptr<InstanceLock> InstanceLock::acquire(const fs::path& dataDir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const fs::path file = dataDir / kFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    const bool readOnly = fd < 0 && (errno == EACCES || errno == EROFS);
    // flock needs no write access: an existing lock file in a read-only directory still works.
    if (readOnly) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // Read-only and no lock file there (ENOENT) or one that cannot be read: nothing can be
        // written in this directory, so no second game could spoil it either.
        if (readOnly && (errno == ENOENT || errno == EACCES || errno == EROFS)) {
            log::debug("Store: no lock in read-only '{}'", dataDir.string());
            return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
        }
        error = fmt::format("cannot open the lock file '{}': {}", file.string(), std::strerror(errno));
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK
                    ? fmt::format(
                          "another game is already running with the player data in '{}'; close it "
                          "first, or give this one another directory with --data-dir",
                          dataDir.string())
                    : fmt::format("cannot lock '{}': {}", file.string(), std::strerror(why));
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
