// A writer killed at random moments never loses a value it saw committed, and leaves a sound file.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Child process: counts up from the stored value, reporting each value once its write returned.
[[noreturn]] void runWriter(const fs::path& file, int reportFd) {
    auto store = Store::open(file);
    if (!store) _exit(2);
    for (int value = store->getInt("counter", 0) + 1;; ++value) {
        store->setInt("counter", value);
        if (write(reportFd, &value, sizeof value) != sizeof value) _exit(3);
    }
}

// Reads reported values from `fd` until `deadline` (or end of stream when there is none); returns the
// last complete one, or `last` if none arrived. Partial values are kept in `pending`.
int readReports(int fd, int last, std::string& pending, std::optional<Clock::time_point> deadline) {
    char buffer[4096];
    for (;;) {
        int timeoutMs = -1;
        if (deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
            if (left.count() <= 0) return last;
            timeoutMs = int(left.count());
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) == 0) return last;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return last;
        pending.append(buffer, std::size_t(n));
        const std::size_t whole = pending.size() / sizeof(int) * sizeof(int);
        if (whole > 0) std::memcpy(&last, pending.data() + whole - sizeof(int), sizeof(int));
        pending.erase(0, whole);
    }
}

TEST(StoreDurability, KilledWriterLosesNothingItSawCommitted) {
    testing::TempDir dir;
    const fs::path file = dir / "store.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> lifeMs(0, 60);

    log::Capture log;
    int stored = 0;
    int roundsWithWrites = 0;
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            runWriter(file, fds[1]);
        }
        close(fds[1]);

        std::string pending;
        const auto deadline = Clock::now() + std::chrono::milliseconds(lifeMs(rng));
        int reported = readReports(fds[0], stored, pending, deadline);
        kill(child, SIGKILL);
        reported = readReports(fds[0], reported, pending, std::nullopt);  // drain to end of stream
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer failed, status " << status;
        roundsWithWrites += reported > stored;

        auto store = Store::open(file);
        ASSERT_NE(store, nullptr);
        const int value = store->getInt("counter", 0);
        // The writer may have committed one value it had no time to report.
        EXPECT_GE(value, reported);
        EXPECT_LE(value, reported + 1);
        stored = value;
        store.reset();
        ASSERT_EQ(testing::querySql(file, "PRAGMA integrity_check"), "ok");
    }
    EXPECT_EQ(log.countAtLeast(log::Level::Warn), 0);
    EXPECT_TRUE(testing::keptFiles(dir.path()).empty());
    EXPECT_GE(roundsWithWrites, kRounds / 2) << "too few rounds got to write anything";
}

}  // namespace
}  // namespace engine
