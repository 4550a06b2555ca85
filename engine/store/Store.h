#pragma once
// The persistent key-value store: int, float and string values by key in one SQLite file.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/DataDirectory.h"
#include "engine/store/Schema.h"
#include "engine/store/Statement.h"

namespace engine {

/// Persistent int, float and string values by key.
///
/// Keys are arbitrary bytes compared exactly (case-sensitive). Each value remembers its type: a
/// read with another type, like a missing key, returns the caller's default.
///
/// Every set/remove call is its own committed transaction: once it returns true, a crash or kill
/// of the process loses nothing. The file uses a write-ahead log that is copied into the file by
/// checkpoint(), which the game calls at safe points (scene loads, pause, focus lost), and by the
/// store itself after the write that takes the log past kLogLimitBytes; so the log stays bounded
/// even when the process is always killed. A power loss may lose writes made since the last
/// checkpoint but never damages the file.
///
/// Failures never throw: reads return the default, and writes return false with an error logged
/// naming the key and SQLite's message. A store opened read-only (see open) warns once when it
/// opens; its writes return false without a report each. Not thread-safe; use from one thread.
class Store {
public:
    /// Opens the store at `file`, creating it and its parent directories as needed. A file that is
    /// not a readable store (not SQLite, damaged, foreign tables) is renamed to
    /// "<file>.corrupt-<UTC time>[-n]", reported as an error, and replaced by a fresh store; a file
    /// of zero bytes is kept aside and replaced the same way, with a warning.
    /// A store that can be read but not written (a read-only file or folder) opens read-only: its
    /// values read as stored, writes fail, and one warning says that progress cannot be saved.
    /// Returns nullptr, with an error logged, only when no usable store can be had at `file`
    /// (location not writable, or the existing file is locked or unreadable for a transient reason,
    /// in which case it is left untouched).
    static std::unique_ptr<Store> open(const std::filesystem::path& file);

    /// A store that lives in memory only, for tests. path() is empty.
    static std::unique_ptr<Store> openInMemory();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// The value stored under `key` as an int, or `def` if missing or of another type.
    int getInt(std::string_view key, int def) const;
    /// The value stored under `key` as a float, or `def` if missing or of another type.
    float getFloat(std::string_view key, float def) const;
    /// The value stored under `key` as a string (any bytes), or `def` if missing or of another type.
    std::string getString(std::string_view key, std::string_view def) const;

    /// Write-ahead log size past which a write checkpoints the log.
    static constexpr std::uintmax_t kLogLimitBytes = 1024 * 1024;

    /// Stores `value` under `key`, replacing any value of any type, and commits. Returns whether
    /// the value was committed; on false the old value (if any) is still stored.
    bool setInt(std::string_view key, int value);
    /// As setInt. NaN reads back as NaN.
    bool setFloat(std::string_view key, float value);
    /// As setInt; `value` may hold any bytes.
    bool setString(std::string_view key, std::string_view value);

    /// Whether a value of any type is stored under `key`.
    bool has(std::string_view key) const;
    /// Deletes `key` if present, and commits. Returns whether that was committed.
    bool remove(std::string_view key);
    /// Deletes every key, and commits. Returns whether that was committed.
    bool removeAll();

    /// Copies the write-ahead log into the database file and truncates the log. Takes a few
    /// milliseconds (it syncs the file); call it where a pause does not show. Returns false (with
    /// a warning, once per run of failures) when the log could not be copied.
    bool checkpoint();

    /// Whether writes always fail because the file or its folder is read-only.
    bool readOnly() const { return readOnly_; }

    /// The file this store was opened from; empty for an in-memory store.
    const std::filesystem::path& path() const { return path_; }

    /// The store game code uses, or nullptr. Not owned; the app and the test harness set it.
    static Store* current();
    /// Makes `store` current (nullptr clears it). A store that is destroyed while current clears it.
    static void setCurrent(Store* store);

private:
    Store(store::Database db, std::filesystem::path path);
    /// Configures `db`, creates the table when `fresh`, prepares the statements; nullptr on failure.
    static std::unique_ptr<Store> create(store::Database db, std::filesystem::path path, bool fresh);
    static std::unique_ptr<Store> openReadOnly(store::Database db, const std::filesystem::path& file,
                                               const std::string& target, store::Inspection found);
    bool prepare();
    /// Checkpoints from the commit hook once the log holds more than kLogLimitBytes.
    void watchLogSize();

    /// Steps the lookup statement for `key`; true when a row of `kind` is current. The caller
    /// reads its columns and must reset the statement (StatementScope).
    bool seek(std::string_view key, store::Kind kind) const;
    bool upsert(std::string_view key, store::Kind kind, int valueBindRc);
    void fail(const char* action, std::string_view key) const;
    std::string name() const;

    // Declared first so that it is destroyed last, after every statement is finalized.
    store::Database db_;
    std::filesystem::path path_;
    store::Statement select_;
    store::Statement upsert_;
    store::Statement exists_;
    store::Statement erase_;
    store::Statement eraseAll_;
    bool readOnly_ = false;
    bool checkpointFailing_ = false;
    int logLimitFrames_ = 0;
};

}  // namespace engine
