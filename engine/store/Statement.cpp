/*
 * Gives a prepared statement a single owner, leaves a moved-from wrapper empty, and binds byte
 * strings; finalizing a null handle is harmless in SQLite.
 */
#include "engine/store/Statement.h"

#include <utility>

namespace engine::store {

Statement::Statement(sqlite3* db, const char* sql, int& rc) {
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this test, a self-move would finalize the statement and then store the dead pointer
    // again, to be finalized a second time by the destructor.
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

int bindBytes(sqlite3_stmt* stmt, int index, std::string_view bytes) {
    // SQLite binds NULL for a null data pointer, which an empty view may carry.
    static constexpr char kEmpty = 0;
    const char* data = bytes.empty() ? &kEmpty : bytes.data();
    return sqlite3_bind_blob64(stmt, index, data, bytes.size(), SQLITE_STATIC);
}

}  // namespace engine::store
