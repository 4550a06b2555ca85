// A store on disk: values survive reopening, the log is checkpointed only on request, and files with
// nothing in them are taken over without being kept aside.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(StoreFile, ValuesSurviveReopening) {
    log::Capture log;
    testing::TempDir dir;
    const fs::path file = dir / "nested/deeper/store.db";
    {
        auto store = Store::open(file);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->path(), file);
        store->setInt("coins", 1250);
        store->setFloat("volume", 0.75f);
        store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->setString("name", std::string("pi\0lot", 6));
        store->setInt("removed", 1);
        store->remove("removed");
        store->setInt("coins", 1300);
    }
    auto store = Store::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("coins", 0), 1300);
    EXPECT_EQ(store->getFloat("volume", 0.0f), 0.75f);
    EXPECT_TRUE(std::isnan(store->getFloat("nan", 0.0f)));
    EXPECT_EQ(store->getString("name", ""), std::string("pi\0lot", 6));
    EXPECT_FALSE(store->has("removed"));
    EXPECT_EQ(log.countAtLeast(log::Level::Warn), 0);
    EXPECT_TRUE(testing::keptFiles(file.parent_path()).empty());
}

TEST(StoreFile, UsesAWriteAheadLogThatStaysUnderItsLimit) {
    testing::TempDir dir;
    const fs::path file = dir / "store.db";
    const fs::path wal = dir / "store.db-wal";
    auto store = Store::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(testing::querySql(file, "PRAGMA journal_mode"), "wal");

    // Each commit appends at least one page; 200 of them stay in the log (under the limit), the
    // next 1000 take it past the limit, which checkpoints it.
    constexpr std::uintmax_t kFrameBytes = 4096 + 24;
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(store->setInt("counter", i));
    EXPECT_GE(fs::file_size(wal), 200 * kFrameBytes);
    std::uintmax_t largest = 0;
    for (int i = 200; i < 1300; ++i) {
        ASSERT_TRUE(store->setInt("counter", i));
        largest = std::max(largest, fs::file_size(wal));
    }
    EXPECT_LE(largest, Store::kLogLimitBytes + 2 * kFrameBytes + 32);

    EXPECT_TRUE(store->checkpoint());
    EXPECT_EQ(fs::file_size(wal), 0u);
    EXPECT_EQ(store->getInt("counter", -1), 1299);
    EXPECT_EQ(testing::querySql(file, "SELECT count(*) FROM entries"), "1");
}

// Nothing to lose in these, so they are set up in place without a report. (A file of zero bytes
// may be a store cut short: it is kept aside, see StoreRecoveryTest.)
TEST(StoreFile, TakesOverFilesWithNothingInThem) {
    struct Case {
        const char* name;
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"SQLite file without tables",
         [](const fs::path& f) { ASSERT_EQ(testing::execSql(f, "CREATE TABLE t (x); DROP TABLE t;"), ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log::Capture log;
        testing::TempDir dir;
        const fs::path file = dir / "store.db";
        c.make(file);
        auto store = Store::open(file);
        ASSERT_NE(store, nullptr);
        store->setInt("a", 1);
        store.reset();
        store = Store::open(file);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getInt("a", 0), 1);
        EXPECT_EQ(log.countAtLeast(log::Level::Warn), 0);
        EXPECT_TRUE(testing::keptFiles(dir.path()).empty());
    }
}

// Runs in `dir` while it lives.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
    ~WorkingDirectory() { fs::current_path(previous_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    fs::path previous_;
};

// SQLite reads some names specially (URIs, ":memory:"); a store path is always a plain file.
TEST(StoreFile, NamesSpecialToSqliteAreOrdinaryFiles) {
    testing::TempDir dir;
    WorkingDirectory cwd(dir.path());
    for (const char* name : {":memory:", "file:store.db?mode=memory"}) {
        SCOPED_TRACE(name);
        auto store = Store::open(name);
        ASSERT_NE(store, nullptr);
        store->setInt("kept", 5);
        store.reset();
        EXPECT_TRUE(fs::is_regular_file(dir.path() / name));
        store = Store::open(name);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getInt("kept", 0), 5);
    }
}

}  // namespace
}  // namespace engine
