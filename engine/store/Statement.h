#pragma once
// Owning wrapper for a prepared SQLite statement, and the helpers the store uses to run one.

#include <sqlite3.h>

#include <memory>
#include <string_view>

namespace engine::store {

struct DatabaseClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
/// An open database connection, closed when the pointer dies.
using Database = std::unique_ptr<sqlite3, DatabaseClose>;

/// A prepared statement that is finalized when the wrapper dies. Empty when preparing failed.
class Statement {
public:
    Statement() = default;
    /// Prepares `sql` once for repeated use; on failure the statement is empty and `rc` holds the code.
    Statement(sqlite3* db, const char* sql, int& rc);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

/// Resets a statement when the scope ends. A stepped statement that is not reset keeps its read
/// transaction open, which would pin the write-ahead log and block checkpoints.
class StatementScope {
public:
    explicit StatementScope(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementScope() { sqlite3_reset(stmt_); }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    sqlite3_stmt* stmt_;
};

/// Binds `bytes` as a blob without copying; the bytes must outlive the next step of the statement.
/// An empty view binds an empty blob, never SQL NULL.
int bindBytes(sqlite3_stmt* stmt, int index, std::string_view bytes);

}  // namespace engine::store
