// One game per data directory: a second lock on the same directory is refused, in this process
// or another, until the first is released; another directory is independent.

#include "engine/store/InstanceLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/engine/store/StoreTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Exit code of a child process that tries the lock: 0 taken, 1 refused.
int tryInAnotherProcess(const fs::path& dir) {
    const pid_t child = fork();
    if (child == 0) {
        std::string error;
        _exit(InstanceLock::acquire(dir, error) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstanceLock, SecondGameOnTheSameDirectoryIsRefusedUntilTheFirstEnds) {
    testing::TempDir dir;
    const fs::path data = dir.path() / "data";
    std::string error;
    auto first = InstanceLock::acquire(data, error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_TRUE(first->held());
    EXPECT_TRUE(fs::exists(data / InstanceLock::kFileName));

    std::string refused;
    EXPECT_EQ(InstanceLock::acquire(data, refused), nullptr);
    EXPECT_EQ(refused, "another game is already running with the player data in '" + data.string() +
                           "'; close it first, or give this one another directory with --data-dir");
    EXPECT_EQ(tryInAnotherProcess(data), 1);

    std::string otherError;
    EXPECT_NE(InstanceLock::acquire(dir.path() / "other", otherError), nullptr) << otherError;

    first.reset();
    EXPECT_EQ(tryInAnotherProcess(data), 0);
    EXPECT_NE(InstanceLock::acquire(data, error), nullptr) << error;
}

TEST(InstanceLock, AKilledHolderLeavesNoStaleLock) {
    testing::TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        std::string error;
        auto lock = InstanceLock::acquire(dir.path(), error);
        (void)!write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(tryInAnotherProcess(dir.path()), 1);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(tryInAnotherProcess(dir.path()), 0);
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
}  // namespace engine
