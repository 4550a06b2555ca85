#include "engine/store/Store.h"

#include <cctype>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/platform/PrintableText.h"
#include "engine/store/KeepAside.h"

namespace engine {
namespace fs = std::filesystem;
using store::Contents;
using store::Database;
using store::Kind;
using store::StatementScope;

namespace {

// Waits briefly for a lock held by another process (a second game instance) instead of failing.
constexpr int kBusyTimeoutMs = 250;

constexpr const char* kSelectSql = "SELECT kind, value FROM entries WHERE key = ?1";
// A conflict replaces the kind along with the value, so a key can change type: after setInt and
// then setString on one key, getInt returns its default.
constexpr const char* kUpsertSql =
    "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kExistsSql = "SELECT 1 FROM entries WHERE key = ?1";
constexpr const char* kEraseSql = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kEraseAllSql = "DELETE FROM entries";

Database connect(const char* file, std::string& error,
                 int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    sqlite3* raw = nullptr;
    // NOMUTEX drops SQLite's own locking of the connection, so two threads must not use it at the
    // same time.
    const int rc = sqlite3_open_v2(file, &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually returns a handle even when opening fails. Owning it at once gets it closed on
    // the error path, after its message has been copied; raw is null only when SQLite could not
    // allocate it.
    Database db(raw);
    if (rc != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return db;
}

// Write-ahead log with NORMAL sync: a commit costs no fsync and survives a process crash.
// Automatic checkpoints are off because each one stalls the write that triggers it.
std::string useWriteAheadLog(sqlite3* db) {
    int rc = SQLITE_OK;
    store::Statement mode(db, "PRAGMA journal_mode = WAL", rc);
    if (!mode) return sqlite3_errmsg(db);
    // Declared after the statement, so the reset runs before the finalize; the other order would
    // touch a freed statement.
    StatementScope scope(mode.get());
    if (sqlite3_step(mode.get()) != SQLITE_ROW) return sqlite3_errmsg(db);
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
    if (!name || std::string_view(name) != "wal") {
        log::warn("Store: cannot use a write-ahead log (journal mode is {}); writes will be slower",
                  name ? name : "unknown");
    }
    if (sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return sqlite3_errmsg(db);
    }
    // Automatic checkpoints and sqlite3_wal_hook share one slot per connection, so this call must
    // come before watchLogSize; made later, it would remove the size hook.
    sqlite3_wal_autocheckpoint(db, 0);
    return {};
}

// A "file:" URI for an absolute path, with every byte that could end the path escaped.
std::string fileUri(const std::string& absolute, const char* query) {
    // For example, "/a b?c" with the query "mode=ro" becomes "file:/a%20b%3Fc?mode=ro". The loop
    // reads unsigned bytes because isalnum is undefined for negative values.
    std::string uri = "file:";
    for (const unsigned char c : absolute) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += fmt::format("%{:02X}", c);
        }
    }
    return uri + "?" + query;
}

// An Inspection carries the message but not the result code, so the cause is recognised by
// comparing with SQLite's standard text for the two codes.
bool isReadOnlyFailure(const std::string& problem) {
    return problem == sqlite3_errstr(SQLITE_READONLY) || problem == sqlite3_errstr(SQLITE_CANTOPEN);
}

// Opens `target` without writing anything. A write-ahead log needs its index file beside the
// store; where that cannot be created (a read-only folder), the file is read as immutable, which
// sees what the last checkpoint left in it.
Database connectReadOnly(const std::string& target, store::Inspection& found) {
    for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
        std::string error;
        Database db = connect(fileUri(target, query).c_str(), error, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        if (!db) {
            found = {Contents::Inaccessible, error};
            continue;
        }
        found = store::inspect(db.get());
        if (found.contents == Contents::Store) return db;
        // Only an Inaccessible result is worth the second, immutable attempt. An Empty or
        // Unreadable verdict is final, and found keeps it for the caller's message.
        if (found.contents != Contents::Inaccessible) return nullptr;
    }
    return nullptr;
}

bool makeParentDirectory(const fs::path& file) {
    const fs::path dir = file.parent_path();
    // A bare file name has no parent part, so there is nothing to create.
    if (dir.empty()) return true;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        log::error("Store: cannot create directory '{}' for '{}': {}", dir.string(), file.string(),
                   ec.message());
    }
    return !ec;
}

// What is wrong with a file that is kept aside, and how loudly to say it.
struct Replacement {
    log::Level level = log::Level::Error;
    std::string what;  ///< follows the file name: "is not a readable store (...)"
};

// Keeps the unreadable file aside and connects to a new, empty one in its place.
Database replaceUnreadable(Database db, const fs::path& file, const std::string& target,
                           const Replacement& why) {
    // Closing would fold the log into the damaged file; keep both exactly as they were found.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    db.reset();
    std::string error;
    const fs::path kept = store::keepAside(file, error);
    if (kept.empty()) {
        log::error("Store: '{}' {} and {}", file.string(), why.what, error);
        return nullptr;
    }
    log::write(why.level, fmt::format("Store: '{}' {}; kept it as '{}' and started a fresh store",
                                      file.string(), why.what, kept.string()));
    db = connect(target.c_str(), error);
    if (!db) log::error("Store: cannot create '{}': {}", file.string(), error);
    return db;
}

}  // namespace

namespace {

// Removes a file and the log and index SQLite keeps beside it.
void removeWithSidecars(const std::string& path) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(path + suffix, ignored);
}

// A new store is made whole under a temporary name and then renamed into place, so a game killed
// while it makes one leaves no store of zero bytes behind (that is what a store cut short by a
// full disk or an outside hand looks like, and it is kept aside with a warning). Best effort: on
// any failure the ordinary open below goes on as before.
void createWhole(const std::string& target) {
    const std::string building = target + ".new";
    removeWithSidecars(building);  // left by a game killed while it made one
    std::string error;
    Database db = connect(building.c_str(), error);
    bool made = db && useWriteAheadLog(db.get()).empty() && store::createSchema(db.get()).empty();
    db.reset();  // closing folds the log into the file
    std::error_code ec;
    if (made) fs::rename(building, target, ec);
    if (!made || ec) removeWithSidecars(building);
}

}  // namespace

std::unique_ptr<Store> Store::open(const fs::path& file) {
    if (!makeParentDirectory(file)) return nullptr;
    // Absolute, so that SQLite never takes the name for a URI ("file:...") or for ":memory:".
    std::error_code ec;
    const std::string target = fs::absolute(file, ec).string();
    std::error_code existsError;
    if (!ec && !fs::exists(target, existsError) && !existsError) createWhole(target);
    // Asked before connecting: opening creates a missing file with no bytes.
    std::error_code sizeError;
    const bool wasZeroBytes = fs::is_regular_file(file, sizeError) && fs::file_size(file, sizeError) == 0;
    std::string error;
    Database db = ec ? nullptr : connect(target.c_str(), error);
    if (!db) {
        log::error("Store: cannot open '{}': {}", file.string(), ec ? ec.message() : error);
        return nullptr;
    }
    store::Inspection found = store::inspect(db.get());
    const bool readOnly = sqlite3_db_readonly(db.get(), "main") == 1 ||
                          (found.contents == Contents::Inaccessible && isReadOnlyFailure(found.problem));
    if (readOnly) return openReadOnly(std::move(db), file, target, found);
    Replacement why;
    switch (found.contents) {
        case Contents::Store:
            return create(std::move(db), file, false);
        case Contents::Empty:
            if (!wasZeroBytes) return create(std::move(db), file, true);
            // A file of no bytes that was there before: most likely a store cut short (a full
            // disk, a crash while it was made). It is kept aside like a damaged one.
            why = {log::Level::Warn, "is empty (0 bytes), not a store"};
            break;
        case Contents::Inaccessible:
            log::error("Store: cannot read '{}', left it untouched: {}", file.string(), found.problem);
            return nullptr;
        case Contents::Unreadable:
            why = {log::Level::Error, fmt::format("is not a readable store ({})", found.problem)};
            break;
    }
    db = replaceUnreadable(std::move(db), file, target, why);
    return db ? create(std::move(db), file, true) : nullptr;
}

std::unique_ptr<Store> Store::openReadOnly(Database db, const fs::path& file, const std::string& target,
                                           store::Inspection found) {
    // Closes the first connection before connectReadOnly opens its own; found is then overwritten
    // with the result of the read-only attempts.
    db.reset();
    db = connectReadOnly(target, found);
    if (!db) {
        log::error("Store: '{}' cannot be written{}", file.string(),
                   found.contents == Contents::Empty ? " and holds no progress"
                                                     : fmt::format(" and cannot be read: {}", found.problem));
        return nullptr;
    }
    // Built directly rather than through create, whose switch to a write-ahead log may write to
    // the file.
    std::unique_ptr<Store> store(new Store(std::move(db), file));
    store->readOnly_ = true;
    // Write statements can be prepared on a read-only connection, since SQLite refuses them only
    // when they are stepped. readOnly_ makes upsert, remove and removeAll return before that
    // point.
    if (!store->prepare()) return nullptr;
    log::warn("Store: '{}' is read-only: the stored progress is shown, but progress cannot be saved this run",
              file.string());
    return store;
}

std::unique_ptr<Store> Store::openInMemory() {
    std::string error;
    Database db = connect(":memory:", error);
    if (!db) {
        log::error("Store: cannot open an in-memory store: {}", error);
        return nullptr;
    }
    // The empty path marks the store as in-memory: create skips the write-ahead log and the size
    // hook, and checkpoint returns at once.
    return create(std::move(db), {}, true);
}

std::unique_ptr<Store> Store::create(Database db, fs::path path, bool fresh) {
    std::string error;
    // The log goes on before the table is created: switching writes the header page into the main
    // file, and SQLite discards the log of a zero-length main file, which would lose the first writes.
    if (!path.empty()) error = useWriteAheadLog(db.get());
    if (error.empty() && fresh) error = store::createSchema(db.get());
    if (!error.empty()) {
        log::error("Store: cannot set up '{}': {}", path.empty() ? "(in memory)" : path.string(), error);
        return nullptr;
    }
    std::unique_ptr<Store> store(new Store(std::move(db), std::move(path)));
    if (!store->prepare()) return nullptr;
    if (!store->path_.empty()) store->watchLogSize();
    return store;
}

// The hook reports the log's length in frames, so the byte limit is converted once here. With
// 4096-byte pages a frame takes 4120 bytes, and a limit of 1048576 bytes would come to 254 frames.
// If the page size cannot be read, 4096 is assumed.
void Store::watchLogSize() {
    int pageSize = 4096;
    {
        int rc = SQLITE_OK;
        store::Statement query(db_.get(), "PRAGMA page_size", rc);
        StatementScope scope(query.get());
        if (query && sqlite3_step(query.get()) == SQLITE_ROW) pageSize = sqlite3_column_int(query.get(), 0);
    }
    // Each frame of the log is a page plus its 24-byte header.
    logLimitFrames_ = static_cast<int>(kLogLimitBytes / static_cast<std::uintmax_t>(pageSize + 24));
    // SQLite calls the hook after a commit has released its write lock, so a checkpoint may run
    // inside it. The bare pointer to this object stays usable because the object owns the
    // connection that makes the call.
    sqlite3_wal_hook(
        db_.get(),
        [](void* self, sqlite3*, const char*, int frames) {
            auto* store = static_cast<Store*>(self);
            if (frames >= store->logLimitFrames_) store->checkpoint();
            // The checkpoint's result is not passed on: an error returned here would make a write
            // that is already committed look failed.
            return SQLITE_OK;
        },
        this);
}

Store::Store(Database db, fs::path path) : db_(std::move(db)), path_(std::move(path)) {}

Store::~Store() {
    Context::forgetAmbient<Store>(this);
}

bool Store::prepare() {
    int rc = SQLITE_OK;
    sqlite3* db = db_.get();
    // Needs the entries table to exist, so create runs createSchema first. Each later prepare runs
    // only while rc is OK, which keeps the first failure in rc and in the connection's message.
    select_ = store::Statement(db, kSelectSql, rc);
    if (rc == SQLITE_OK) upsert_ = store::Statement(db, kUpsertSql, rc);
    if (rc == SQLITE_OK) exists_ = store::Statement(db, kExistsSql, rc);
    if (rc == SQLITE_OK) erase_ = store::Statement(db, kEraseSql, rc);
    if (rc == SQLITE_OK) eraseAll_ = store::Statement(db, kEraseAllSql, rc);
    if (rc != SQLITE_OK)
        log::error("Store: cannot prepare statements for '{}': {}", name(), sqlite3_errmsg(db));
    return rc == SQLITE_OK;
}

// ---- reads

bool Store::seek(std::string_view key, Kind kind) const {
    // On success select_ is left standing on the row, so the caller can read the value from column
    // 1. The caller must therefore hold a StatementScope on select_ from before this call until
    // the value has been copied.
    sqlite3_stmt* stmt = select_.get();
    int rc = store::bindBytes(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    // A key stored under another kind counts as missing, without a log line: after setInt,
    // getFloat on the same key returns its default.
    if (rc == SQLITE_ROW) return sqlite3_column_int(stmt, 0) == static_cast<int>(kind);
    if (rc != SQLITE_DONE) fail("read", key);
    return false;
}

int Store::getInt(std::string_view key, int def) const {
    StatementScope scope(select_.get());
    return seek(key, Kind::Int) ? sqlite3_column_int(select_.get(), 1) : def;
}

float Store::getFloat(std::string_view key, float def) const {
    StatementScope scope(select_.get());
    if (!seek(key, Kind::Float)) return def;
    // SQLite stores NaN as NULL.
    if (sqlite3_column_type(select_.get(), 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    // A float widens to double exactly, so narrowing it again returns the value that setFloat was
    // given.
    return static_cast<float>(sqlite3_column_double(select_.get(), 1));
}

std::string Store::getString(std::string_view key, std::string_view def) const {
    StatementScope scope(select_.get());
    if (!seek(key, Kind::String)) return std::string(def);
    // The pointer is valid only until the statement is reset, and the returned string copies the
    // bytes before scope does that. SQLite gives null for a zero-length blob, so a stored empty
    // string comes back empty and not as def.
    const void* bytes = sqlite3_column_blob(select_.get(), 1);
    const int size = sqlite3_column_bytes(select_.get(), 1);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size))
                 : std::string();
}

bool Store::has(std::string_view key) const {
    sqlite3_stmt* stmt = exists_.get();
    StatementScope scope(stmt);
    int rc = store::bindBytes(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    // SQLITE_DONE is the normal answer for an absent key. The kind is not looked at, so has can be
    // true where a typed getter returns its default.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail("read", key);
    return rc == SQLITE_ROW;
}

// ---- writes

bool Store::setInt(std::string_view key, int value) {
    // The value is bound here because its SQLite type depends on the setter; upsert takes the
    // result code and binds the rest. SQLite rejects a bind on a statement that is still stepped,
    // so this relies on the reset at the end of the previous upsert.
    return upsert(key, Kind::Int, sqlite3_bind_int(upsert_.get(), 3, value));
}

bool Store::setFloat(std::string_view key, float value) {
    // SQLite binds NaN as NULL, which the value column allows and getFloat turns back into NaN.
    return upsert(key, Kind::Float, sqlite3_bind_double(upsert_.get(), 3, value));
}

bool Store::setString(std::string_view key, std::string_view value) {
    // The bytes are not copied, but they outlive the step inside upsert. The stale pointer left in
    // parameter 3 is never read, as each setter binds it anew first.
    return upsert(key, Kind::String, store::bindBytes(upsert_.get(), 3, value));
}

bool Store::upsert(std::string_view key, Kind kind, int valueBindRc) {
    if (readOnly_) return false;
    sqlite3_stmt* stmt = upsert_.get();
    StatementScope scope(stmt);
    // Starting from the value's bind result sends a failed bind through the same log line and
    // false return, without stepping the statement.
    int rc = valueBindRc;
    if (rc == SQLITE_OK) rc = store::bindBytes(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, static_cast<int>(kind));
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) fail("write", key);
    return rc == SQLITE_DONE;
}

bool Store::remove(std::string_view key) {
    if (readOnly_) return false;
    sqlite3_stmt* stmt = erase_.get();
    StatementScope scope(stmt);
    int rc = store::bindBytes(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) fail("remove", key);
    // Deleting a key that does not exist also ends in SQLITE_DONE, so true means the key is gone,
    // not that it was there.
    return rc == SQLITE_DONE;
}

bool Store::removeAll() {
    if (readOnly_) return false;
    StatementScope scope(eraseAll_.get());
    if (sqlite3_step(eraseAll_.get()) != SQLITE_DONE) {
        log::error("Store: cannot remove all keys in '{}': {}", name(), sqlite3_errmsg(db_.get()));
        return false;
    }
    return true;
}

bool Store::checkpoint() {
    if (path_.empty() || readOnly_) return true;
    // TRUNCATE copies the whole log into the main file and then cuts the log to zero bytes. It
    // waits for other connections up to the busy timeout, and fails with SQLITE_BUSY if they are
    // still in the way.
    const int rc =
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // One report per run of failures: the size check retries after every write.
    if (rc != SQLITE_OK && !checkpointFailing_)
        log::warn("Store: checkpoint of '{}' failed: {}", name(), sqlite3_errmsg(db_.get()));
    // A success clears the flag, so for the results fail, fail, success, fail, only the first and
    // the last failure are logged.
    checkpointFailing_ = rc != SQLITE_OK;
    return rc == SQLITE_OK;
}

// ---- helpers

void Store::fail(const char* action, std::string_view key) const {
    log::error("Store: cannot {} key '{}' in '{}': {}", action, platform::printableText(key), name(),
               sqlite3_errmsg(db_.get()));
}

std::string Store::name() const {
    return path_.empty() ? std::string("(in memory)") : path_.string();
}

Store* Store::current() {
    return Context::ambient<Store>();
}

void Store::setCurrent(Store* store) {
    Context::setAmbient<Store>(store);
}

}  // namespace engine
