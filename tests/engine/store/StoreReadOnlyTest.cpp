// A store whose file or folder cannot be written still shows what it holds: it opens read-only,
// writes report failure, and one warning says that progress cannot be saved.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/store/InstanceLock.h"
#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test prepares a store or folder with normal rights, takes write permission away, and then
// opens the store in a forked child that has given up root. A failed expectation in the child
// would not reach the parent's test result, so the check returns its failures as text. That text
// comes back through a pipe, and the parent compares it with the empty string. Permissions must be
// changed after the store is closed and before the fork.
constexpr uid_t kUnprivileged = 65534;  // nobody: file permissions bind it, unlike root

// Runs `body` in a child process without root's right to write anything, so that read-only
// permissions mean what they say; returns what the body reported ("" when all held).
std::string runUnprivileged(const fs::path& dir, const std::function<std::string()>& body) {
    // Root ignores permission bits, so as root the tree is handed to the unprivileged user first.
    // mkdtemp makes the directory with mode 0700, which the child could not even enter if root
    // still owned it.
    const bool root = geteuid() == 0;
    if (root) {
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            chown(entry.path().c_str(), kUnprivileged, kUnprivileged);
        // The recursive iterator yields what is inside `dir` but not `dir` itself.
        chown(dir.c_str(), kUnprivileged, kUnprivileged);
    }
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string report;
        // The group goes first: once setuid has dropped root, the process may no longer change its
        // group.
        if (root && (setgid(kUnprivileged) != 0 || setuid(kUnprivileged) != 0)) {
            report = "cannot drop root";
        } else {
            report = body();
        }
        (void)!write(fds[1], report.data(), report.size());
        // _exit ends the child here, without running the parent's exit handlers or flushing its
        // copied output buffers a second time.
        _exit(0);
    }
    // read() reports the end of the pipe only when every write end is closed. With this copy left
    // open, the loop below would wait forever.
    close(fds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A crash before the write leaves an empty report, which would otherwise look like success.
    if (!WIFEXITED(status)) report += "child died";
    return report;
}

// What a read-only store must do, as a list of the broken expectations.
std::string checkReadOnlyStore(const fs::path& file) {
    std::string broken;
    const auto expect = [&](bool held, const char* what) {
        if (!held) broken += std::string(what) + "; ";
    };
    // The capture starts before the open, because the expected warning may come from there.
    log::Capture log;
    auto store = Store::open(file);
    if (!store) return "open gave no store";
    expect(store->readOnly(), "not read-only");
    expect(store->getInt("coins", 0) == 1250, "stored coins not shown");
    expect(store->getString("name", "") == "Ada", "stored name not shown");
    expect(!store->setInt("coins", 1), "a write reported success");
    expect(!store->remove("name"), "a remove reported success");
    expect(store->getInt("coins", 0) == 1250, "coins changed");
    expect(log.count(log::Level::Warn, "Store: '" + file.string() +
                                           "' is read-only: the stored progress is shown, but progress "
                                           "cannot be saved this run") == 1,
           "no single warning");
    // This count comes after the refused write and remove, so those must not add warnings or
    // errors of their own.
    expect(log.countAtLeast(log::Level::Warn) == 1, "more than the one warning");
    return broken;
}

void makeStore(const fs::path& file) {
    auto store = Store::open(file);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->setInt("coins", 1250));
    ASSERT_TRUE(store->setString("name", "Ada"));
}

TEST(StoreReadOnly, ReadOnlyFileShowsItsValues) {
    testing::TempDir dir;
    const fs::path file = dir / "player.db";
    makeStore(file);
    chmod(file.c_str(), 0444);
    EXPECT_EQ(runUnprivileged(dir.path(), [&] { return checkReadOnlyStore(file); }), "");
    // Two rows, "coins" and "name": the refused remove took nothing away.
    EXPECT_EQ(testing::querySql(file, "SELECT count(*) FROM entries"), "2");
}

TEST(StoreReadOnly, StoreInAReadOnlyFolderShowsItsValues) {
    testing::TempDir dir;
    const fs::path folder = dir.path() / "data";
    fs::create_directories(folder);
    const fs::path file = folder / "player.db";
    makeStore(file);
    chmod(folder.c_str(), 0555);
    EXPECT_EQ(runUnprivileged(dir.path(), [&] { return checkReadOnlyStore(file); }), "");
    // The folder needs its write permission back, or TempDir could not delete the files in it when
    // the test runs without root.
    chmod(folder.c_str(), 0755);
    EXPECT_TRUE(testing::keptFiles(folder).empty());
}

TEST(StoreReadOnly, NoStoreInAReadOnlyFolderIsAnErrorNotAWarning) {
    testing::TempDir dir;
    const fs::path folder = dir.path() / "data";
    fs::create_directories(folder);
    chmod(folder.c_str(), 0555);
    const fs::path file = folder / "player.db";
    EXPECT_EQ(runUnprivileged(dir.path(),
                              [&]() -> std::string {
                                  log::Capture log;
                                  if (Store::open(file)) return "opened a store that cannot exist";
                                  return log.countAtLeast(log::Level::Error) == 1 ? "" : "not one error";
                              }),
              "");
    chmod(folder.c_str(), 0755);
}

// The game's start: the instance lock, then the store. A read-only data directory starts with the
// stored progress and the one read-only warning whether or not it holds a lock file.
TEST(StoreReadOnly, ReadOnlyDataDirectoryStartsWithOrWithoutALockFile) {
    for (const bool withLockFile : {false, true}) {
        SCOPED_TRACE(withLockFile ? "with a lock file" : "without a lock file");
        testing::TempDir dir;
        const fs::path folder = dir.path() / "data";
        fs::create_directories(folder);
        const fs::path file = folder / "player.db";
        makeStore(file);
        if (withLockFile) testing::writeFile(folder / InstanceLock::kFileName, "");
        chmod(folder.c_str(), 0555);
        EXPECT_EQ(runUnprivileged(dir.path(),
                                  [&]() -> std::string {
                                      std::string error;
                                      auto lock = InstanceLock::acquire(folder, error);
                                      if (!lock) return "the lock refused to start: " + error;
                                      return checkReadOnlyStore(file);
                                  }),
                  "");
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(fs::exists(folder / InstanceLock::kFileName), withLockFile);
    }
}

}  // namespace
}  // namespace engine
