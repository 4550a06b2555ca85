// The write-ahead log stays bounded although the game is always killed, never closed, and every
// value a killed writer saw committed is still there.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string keyOf(int i) {
    return "level" + std::to_string(i);
}

// Child process: writes keys from `first` on, reporting each index once its write returned true.
[[noreturn]] void runWriter(const fs::path& file, int first, int reportFd) {
    auto store = Store::open(file);
    if (!store) _exit(2);
    for (int i = first;; ++i) {
        if (!store->setInt(keyOf(i), i * 7)) _exit(3);
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(4);
    }
}

std::uintmax_t sizeOrZero(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

TEST(StoreLogSize, StaysBoundedOverAThousandWritesWithKillsBetween) {
    testing::TempDir dir;
    const fs::path file = dir / "player.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> writesPerLife(20, 150);
    // One commit may add a few frames past the limit before the check runs.
    constexpr std::uintmax_t kBound = Store::kLogLimitBytes + 4 * (4096 + 24) + 32;

    int next = 0;  // the first index no writer has reported
    std::uintmax_t largestLog = 0;
    int lives = 0;
    while (next < 1000) {
        ASSERT_LT(++lives, 200) << "writers stopped making progress";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            runWriter(file, next, fds[1]);
        }
        close(fds[1]);
        const int target = next + writesPerLife(rng);
        int reported = next - 1;
        while (reported + 1 < target && read(fds[0], &reported, sizeof reported) == sizeof reported) {
        }
        kill(child, SIGKILL);
        for (int more; read(fds[0], &more, sizeof more) == sizeof more;)
            reported = more;
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer failed, status " << status;
        next = reported + 1;
        largestLog = std::max(largestLog, sizeOrZero(dir / "player.db-wal"));
        ASSERT_LE(largestLog, kBound) << "after " << next << " writes";
    }

    auto store = Store::open(file);
    ASSERT_NE(store, nullptr);
    int missing = 0;
    for (int i = 0; i < next; ++i)
        missing += store->getInt(keyOf(i), -1) != i * 7;
    EXPECT_EQ(missing, 0) << "of " << next << " committed values";
    store.reset();
    EXPECT_EQ(testing::querySql(file, "PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace engine
