// Files that are not a readable store are kept aside and replaced; locations that cannot hold a
// store, and writes that fail, are reported without throwing.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <random>

#include "engine/core/Log.h"
#include "engine/store/KeepAside.h"
#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::keptFiles;
using testing::readFile;
using testing::writeFile;

// A real store big enough to span many pages, closed (and so checkpointed into the main file).
void makeStore(const fs::path& file) {
    auto store = Store::open(file);
    ASSERT_NE(store, nullptr);
    // 200 values of 300 bytes make 60,000 bytes, so at least 15 pages of 4096 bytes. The cases
    // that cut the file or damage its third page rely on this size.
    for (int i = 0; i < 200; ++i)
        store->setString("key" + std::to_string(i), std::string(300, char('a' + i % 26)));
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated. The cast keeps
// the low 8 bits of each 32-bit number.
std::string randomBytes(std::size_t n) {
    std::mt19937 rng(1234);
    std::string bytes(n, '\0');
    for (char& b : bytes)
        b = static_cast<char>(rng());
    return bytes;
}

// `make` is a plain function pointer, so the lambdas in the table cannot capture anything; they
// get the path as their argument.
struct UnreadableCase {
    const char* name;
    void (*make)(const fs::path&);
    const char* problem;  // expected in the report
};

const UnreadableCase kUnreadable[] = {
    {"garbage bytes", [](const fs::path& f) { writeFile(f, randomBytes(8192)); }, "file is not a database"},
    {"short text", [](const fs::path& f) { writeFile(f, "not a store\n"); }, "file is not a database"},
    {"another program's database",
     [](const fs::path& f) {
         ASSERT_EQ(testing::execSql(f,
                                    "CREATE TABLE scores (name TEXT, points INT); INSERT INTO scores "
                                    "VALUES ('ace', 3);"),
                   "");
     },
     "another program's database"},
    {"our id with other tables",
     [](const fs::path& f) {
         // With the id and version set, the tables are what is left to object to, and the report
         // must name them instead of blaming another program.
         ASSERT_EQ(testing::execSql(f,
                                    "CREATE TABLE entries (key TEXT); PRAGMA application_id = 1230132052; "
                                    "PRAGMA user_version = 1;"),
                   "");
     },
     "unexpected tables"},
    {"newer layout version",
     [](const fs::path& f) {
         makeStore(f);
         // The store is otherwise intact, so the version number alone must cause the refusal.
         ASSERT_EQ(testing::execSql(f, "PRAGMA user_version = 2;"), "");
     },
     "layout version 2"},
    {"truncated store",
     [](const fs::path& f) {
         makeStore(f);
         // Keeps the first 60 percent, so 100,000 bytes would become 60,000. The header at the
         // start survives, which is why the expected problem is a malformed database and not a
         // file of another kind.
         fs::resize_file(f, fs::file_size(f) * 6 / 10);
     },
     "malformed"},
    {"damaged page",
     [](const fs::path& f) {
         makeStore(f);
         constexpr std::size_t kPage = 4096;
         std::string bytes = readFile(f);
         ASSERT_GT(bytes.size(), 4 * kPage);
         // Overwrites bytes 8192 to 12287 and leaves the file size and the header page as they
         // were. The damage is therefore expected to come up in the integrity check.
         bytes.replace(2 * kPage, kPage, kPage, '\xa5');  // the third page
         writeFile(f, bytes);
     },
     "integrity check failed"},
};

TEST(StoreRecovery, UnreadableFileIsKeptAsideReportedAndReplaced) {
    for (const UnreadableCase& c : kUnreadable) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        const fs::path file = dir / "store.db";
        c.make(file);
        // Read before the open, because the open moves this file away. The kept copy must match
        // these bytes exactly.
        const std::string original = readFile(file);
        // Starting the capture after `make` keeps messages from building the file out of the
        // counts below.
        log::Capture log;

        auto store = Store::open(file);
        ASSERT_NE(store, nullptr);
        // "key1" is one of the keys makeStore writes, so for the cases built on it this shows that
        // nothing was carried over from the damaged file.
        EXPECT_FALSE(store->has("key1"));
        store->setInt("fresh", 1);
        EXPECT_EQ(store->getInt("fresh", 0), 1);

        const auto kept = keptFiles(dir.path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(readFile(kept[0]), original);
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(kept[0].filename().string().rfind("store.db.corrupt-", 0), 0u) << kept[0];
        ASSERT_EQ(log.countAtLeast(log::Level::Error), 1);
        // This is a reference and not a copy, so its uses must stay ahead of log.clear() below.
        const std::string& report = log.records().back().message;
        EXPECT_NE(report.find("'" + file.string() + "' is not a readable store"), std::string::npos)
            << report;
        EXPECT_NE(report.find("kept it as '" + kept[0].string() + "'"), std::string::npos) << report;
        EXPECT_NE(report.find(c.problem), std::string::npos) << report;

        // The replacement is a proper store: reopening it reports nothing and keeps nothing more.
        store.reset();
        log.clear();
        store = Store::open(file);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getInt("fresh", 0), 1);
        EXPECT_EQ(log.countAtLeast(log::Level::Warn), 0);
        EXPECT_EQ(keptFiles(dir.path()).size(), 1u);
    }
}

// A file with no bytes holds no store: it is kept aside with a warning, not silently reused, and
// a store that never existed is made without a word.
// A new store is made whole before it takes its name: a game killed while making one leaves only
// the half-made file under its temporary name, which the next start clears away, and never a store
// of zero bytes that would then be kept aside with a warning.
TEST(StoreRecovery, ANewStoreIsMadeWholeBeforeItTakesItsName) {
    testing::TempDir dir;
    const fs::path file = dir / "player.db";
    writeFile(dir / "player.db.new", "");  // what a game killed while making the store leaves
    log::Capture log;
    auto store = Store::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->setInt("coins", 5));
    EXPECT_EQ(store->getInt("coins", 0), 5);
    EXPECT_GT(fs::file_size(file), 0u);
    EXPECT_FALSE(fs::exists(dir / "player.db.new"));
    EXPECT_TRUE(keptFiles(dir.path()).empty());
    EXPECT_EQ(log.countAtLeast(log::Level::Warn), 0);
}

TEST(StoreRecovery, ZeroByteFileIsKeptAsideWithAWarning) {
    testing::TempDir dir;
    const fs::path file = dir / "player.db";
    writeFile(file, "");
    log::Capture log;
    auto store = Store::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->setInt("coins", 5));

    const auto kept = keptFiles(dir.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].filename().string().rfind("player.db.corrupt-", 0), 0u) << kept[0];
    EXPECT_EQ(fs::file_size(kept[0]), 0u);
    EXPECT_EQ(log.count(log::Level::Warn, "Store: '" + file.string() +
                                              "' is empty (0 bytes), not a store; kept it as '" +
                                              kept[0].string() + "' and started a fresh store"),
              1);
    EXPECT_EQ(log.countAtLeast(log::Level::Warn), 1);

    store.reset();
    log.clear();
    const fs::path absent = dir / "new.db";
    ASSERT_NE(Store::open(absent), nullptr);
    ASSERT_NE(Store::open(file), nullptr);
    EXPECT_EQ(log.countAtLeast(log::Level::Warn), 0);
    EXPECT_EQ(keptFiles(dir.path()).size(), 1u);
}

TEST(StoreRecovery, EveryUnreadableFileGetsItsOwnKeptName) {
    testing::TempDir dir;
    const fs::path file = dir / "store.db";
    log::Capture log;
    for (const char* garbage : {"first garbage", "second garbage", "third garbage"}) {
        writeFile(file, garbage);
        // The returned store is a temporary that closes at the end of this statement, so the next
        // round can overwrite the file. Rounds this quick usually share one second, so a stamp in
        // whole seconds cannot tell the kept files apart.
        ASSERT_NE(Store::open(file), nullptr);
    }
    std::vector<std::string> contents;
    for (const auto& kept : keptFiles(dir.path()))
        contents.push_back(readFile(kept));
    // Directory iteration has no fixed order, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage", "third garbage"}));
}

TEST(StoreRecovery, KeptNameSkipsTakenNamesAndTheirLogs) {
    testing::TempDir dir;
    const fs::path file = dir / "store.db";
    const std::string stamp = "20250102T030405Z";
    const fs::path base = dir / "store.db.corrupt-20250102T030405Z";
    // Passing the stamp in makes the names predictable. With nothing in the way, the plain name is
    // used; once it is taken, "-1" follows, and once "-1-wal" exists, "-2" does.
    EXPECT_EQ(store::keptName(file, stamp), base);
    writeFile(base, "x");
    EXPECT_EQ(store::keptName(file, stamp).string(), base.string() + "-1");
    writeFile(base.string() + "-1-wal", "x");  // a log alone also takes the name
    EXPECT_EQ(store::keptName(file, stamp).string(), base.string() + "-2");
    EXPECT_EQ(store::utcStamp(0), "19700101T000000Z");
}

// A log left beside a damaged file holds its latest commits: it goes along unchanged, and none of
// it shows up in the fresh store.
TEST(StoreRecovery, KeptFileTakesItsWriteAheadLogAlong) {
    testing::TempDir dir;
    const fs::path live = dir / "live.db";
    const fs::path file = dir / "store.db";
    auto writer = Store::open(live);
    ASSERT_NE(writer, nullptr);
    // Pages in the main file that the log does not cover are what the damage hits.
    for (int i = 0; i < 50; ++i)
        writer->setString("old" + std::to_string(i), std::string(500, 'o'));
    writer->checkpoint();
    for (int i = 0; i < 10; ++i)
        writer->setString("new" + std::to_string(i), std::string(500, 'n'));
    // The copy has to be made while the writer is open: SQLite normally moves the log into the
    // main file and deletes it when the last connection closes.
    fs::copy_file(dir / "live.db-wal", dir / "store.db-wal");
    writer.reset();
    // Random bytes of the same length replace the main file, while the copied log beside it stays
    // intact.
    writeFile(file, randomBytes(fs::file_size(live)));
    const std::string wal = readFile(dir / "store.db-wal");
    // Ten separate writes log at least one 4096-byte page each, so 40,960 bytes or more. The check
    // also catches a missing log, which readFile returns as an empty string.
    ASSERT_GE(wal.size(), 10u * 4096);

    log::Capture log;
    auto store = Store::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->has("old0"));
    EXPECT_FALSE(store->has("new9"));
    store->setInt("fresh", 1);
    store.reset();
    EXPECT_EQ(testing::querySql(file, "PRAGMA integrity_check"), "ok");
    // Only "fresh" may be there. A replayed log would have brought back older rows or damaged the
    // new file.
    EXPECT_EQ(testing::querySql(file, "SELECT count(*) FROM entries"), "1");

    const auto kept = keptFiles(dir.path());
    ASSERT_EQ(kept.size(), 2u);
    // The two files come in no fixed order. The log's name is the database's name plus a suffix,
    // so the longer one is the log.
    const fs::path keptWal = kept[0].string().size() > kept[1].string().size() ? kept[0] : kept[1];
    EXPECT_EQ(keptWal.string().substr(keptWal.string().size() - 4), "-wal");
    EXPECT_EQ(readFile(keptWal), wal);
}

TEST(StoreRecovery, UnusableLocationGivesNullAndNamesThePath) {
    testing::TempDir dir;
    writeFile(dir / "plain-file", "x");
    fs::create_directories(dir / "a-directory");
    // In the first two paths a regular file stands where a folder is needed, directly or one level
    // up; the third path is itself a directory.
    const fs::path cases[] = {
        dir / "plain-file/store.db",
        dir / "plain-file/sub/store.db",
        dir / "a-directory",
    };
    for (const fs::path& file : cases) {
        SCOPED_TRACE(file);
        log::Capture log;
        EXPECT_EQ(Store::open(file), nullptr);
        ASSERT_EQ(log.countAtLeast(log::Level::Error), 1);
        EXPECT_NE(log.records().back().message.find(file.string()), std::string::npos)
            << log.records().back().message;
    }
    // The obstacles must survive: a failed open may not move or replace what it finds in its way.
    EXPECT_EQ(readFile(dir / "plain-file"), "x");
    EXPECT_TRUE(fs::is_directory(dir / "a-directory"));
    EXPECT_TRUE(keptFiles(dir.path()).empty());
}

// A store another process holds locked is healthy: it must be left alone, not kept aside.
TEST(StoreRecovery, LockedStoreIsLeftUntouched) {
    testing::TempDir dir;
    const fs::path file = dir / "store.db";
    {
        auto store = Store::open(file);
        ASSERT_NE(store, nullptr);
        store->setInt("coins", 9);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // In write-ahead logging mode BEGIN EXCLUSIVE alone still lets others read. The exclusive
    // locking mode shuts out other connections altogether, so this second connection can stand in
    // for another process.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK)
        << sqlite3_errmsg(holder);

    log::Capture log;
    EXPECT_EQ(Store::open(file), nullptr);
    ASSERT_EQ(log.countAtLeast(log::Level::Error), 1);
    EXPECT_NE(log.records().back().message.find(file.string()), std::string::npos);
    EXPECT_TRUE(keptFiles(dir.path()).empty());

    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    // Exclusive locking mode holds its locks past the COMMIT, so the connection must close before
    // the store can be opened again.
    sqlite3_close(holder);
    auto store = Store::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("coins", 0), 9);
}

// Limits the size of files this process may write, like a full disk, while it lives.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, because SIGXFSZ ends the process by default;
    // ignored, it lets the write fail with an error code. Only the soft limit changes, so the
    // destructor can raise it again without special rights.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse, so the signal stays ignored for as long as the low limit
    // applies.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int);
};

TEST(StoreRecovery, FailedWriteIsReportedAndLeavesTheOldValue) {
    testing::TempDir dir;
    const fs::path file = dir / "store.db";
    auto store = Store::open(file);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->setString("save", "old"));
    store->checkpoint();

    log::Capture log;
    {
        // The limit is 262,144 bytes and the value below has 1,048,576, so it cannot fit in any
        // one file. The scope ends right after the write, because the later writes must succeed.
        FileSizeLimit limit(rlim_t{256} * 1024);
        EXPECT_FALSE(store->setString("save", std::string(1 << 20, 'n')));
    }
    ASSERT_EQ(log.countAtLeast(log::Level::Error), 1);
    const std::string& report = log.records().back().message;
    EXPECT_NE(report.find("cannot write key 'save' in '" + file.string() + "'"), std::string::npos) << report;
    EXPECT_NE(report.find("disk"), std::string::npos) << report;  // SQLite's message names the cause
    EXPECT_EQ(store->getString("save", ""), "old");

    // The failed write must not leave the store stuck in a half-finished transaction; the next one
    // has to go through.
    EXPECT_TRUE(store->setInt("after", 1));
    store.reset();
    EXPECT_EQ(testing::querySql(file, "PRAGMA integrity_check"), "ok");
    // Reopening shows that the old and the new value reached the file and were not just held by
    // the earlier connection.
    store = Store::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getString("save", ""), "old");
    EXPECT_EQ(store->getInt("after", 0), 1);
}

}  // namespace
}  // namespace engine
