/*
 * Decides whether an open SQLite database is a usable store, and lays out an empty one. inspect
 * runs the integrity check first and queries the layout only when that passes. Errors from SQLite
 * go through classify, which separates damaged files from those that merely cannot be read now.
 * Creation and checking share the same macros, so checkLayout compares against the very text that
 * createSchema ran.
 */
#include "engine/store/Schema.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/store/Statement.h"

namespace engine::store {
namespace {

// The creation script below must spell the same numbers and table as the checks, so they are
// written once, as macros.
#define IRONSTRIDE_STORE_APPLICATION_ID 1230132052  // "IRST": marks a database file as one of ours
#define IRONSTRIDE_STORE_LAYOUT_VERSION 1
// Keys and string values are blobs so that any bytes survive; BLOB affinity converts nothing, so
// integers, reals and blobs keep their storage class.
#define IRONSTRIDE_STORE_TABLE \
    "CREATE TABLE entries (key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value BLOB) WITHOUT ROWID"
// Two steps are needed because # does not expand its argument: the outer macro first turns the
// layout version's name into 1, then the inner one makes it "1".
#define IRONSTRIDE_STORE_TEXT(x) IRONSTRIDE_STORE_TEXT2(x)
#define IRONSTRIDE_STORE_TEXT2(x) #x

constexpr std::int64_t kApplicationId = IRONSTRIDE_STORE_APPLICATION_ID;
static_assert(kApplicationId == 0x49525354);
constexpr std::int64_t kLayoutVersion = IRONSTRIDE_STORE_LAYOUT_VERSION;
// SQLite keeps the column part of the statement as written, so editing even a space in the macro
// makes stores created earlier fail the comparison in checkLayout.
constexpr std::string_view kTableSql = IRONSTRIDE_STORE_TABLE;

// Both stamps live in the database header and belong to the transaction, so a crash midway leaves
// no table without its stamps.
constexpr const char* kCreateSql =
    "BEGIN;" IRONSTRIDE_STORE_TABLE
    ";"
    "PRAGMA application_id = " IRONSTRIDE_STORE_TEXT(IRONSTRIDE_STORE_APPLICATION_ID) ";"
    "PRAGMA user_version = " IRONSTRIDE_STORE_TEXT(IRONSTRIDE_STORE_LAYOUT_VERSION) ";"
    "COMMIT;";

// Yields exactly one row, even for an empty database; the sql column is then NULL, which
// columnText turns into an empty string.
constexpr const char* kLayoutSql =
    "SELECT (SELECT count(*) FROM sqlite_schema),"
    " (SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'entries'),"
    " a.application_id, v.user_version"
    " FROM pragma_application_id AS a, pragma_user_version AS v";

// Damage and foreign formats make a file unreadable; anything else (busy, I/O) may pass.
Contents classify(int rc) {
    // Extended codes carry the primary code in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Contents::Unreadable
                                                                 : Contents::Inaccessible;
}

Inspection failure(sqlite3* db, int rc) {
    return {classify(rc), sqlite3_errmsg(db)};
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : "";
}

Inspection checkIntegrity(sqlite3* db) {
    int rc = SQLITE_OK;
    Statement check(db, "PRAGMA integrity_check(1)", rc);
    if (!check) return failure(db, rc);
    StatementScope scope(check.get());
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return failure(db, rc);
    std::string result = columnText(check.get(), 0);
    if (result == "ok") return {Contents::Store, {}};
    std::replace(result.begin(), result.end(), '\n', ' ');
    return {Contents::Unreadable, "integrity check failed: " + result};
}

Inspection checkLayout(sqlite3* db) {
    int rc = SQLITE_OK;
    Statement layout(db, kLayoutSql, rc);
    if (!layout) return failure(db, rc);
    StatementScope scope(layout.get());
    rc = sqlite3_step(layout.get());
    if (rc != SQLITE_ROW) return failure(db, rc);
    const auto objects = sqlite3_column_int64(layout.get(), 0);
    const std::string tableSql = columnText(layout.get(), 1);
    const auto applicationId = sqlite3_column_int64(layout.get(), 2);
    const auto version = sqlite3_column_int64(layout.get(), 3);

    // Has to come before the id test, since an empty database also has id 0 and would be taken for
    // another program's.
    if (objects == 0 && applicationId == 0 && version == 0) return {Contents::Empty, {}};
    if (applicationId != kApplicationId) {
        return {Contents::Unreadable,
                fmt::format("another program's database (application id {:#x}, {} schema objects)",
                            applicationId, objects)};
    }
    if (version != kLayoutVersion) {
        return {Contents::Unreadable, fmt::format("store layout version {} is not supported (expected {})",
                                                  version, kLayoutVersion)};
    }
    // One object is right: the primary key of a WITHOUT ROWID table gets no index entry of its own
    // in sqlite_schema.
    if (objects != 1 || tableSql != kTableSql) {
        return {Contents::Unreadable, fmt::format("unexpected tables ({} schema objects)", objects)};
    }
    return {Contents::Store, {}};
}

}  // namespace

Inspection inspect(sqlite3* db) {
    Inspection integrity = checkIntegrity(db);
    // Store from checkIntegrity means only that the check passed; checkLayout gives the final
    // verdict.
    if (integrity.contents != Contents::Store) return integrity;
    return checkLayout(db);
}

std::string createSchema(sqlite3* db) {
    if (sqlite3_exec(db, kCreateSql, nullptr, nullptr, nullptr) == SQLITE_OK) return {};
    // Copied before the rollback, which would replace the connection's message. Autocommit is off
    // only if BEGIN took effect and the transaction is still open.
    std::string error = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return error;
}

}  // namespace engine::store
