#pragma once
// The on-disk layout of a store file: one table of typed values, stamped with our application id
// and a layout version so that foreign or future files are recognised before they are used.

#include <sqlite3.h>

#include <string>

namespace engine::store {

/// Type tag stored beside each value; a read with another type sees the key as missing.
enum class Kind : int { Int = 1, Float = 2, String = 3 };

/// What an opened database file turned out to hold.
enum class Contents {
    Store,         ///< a healthy store with our layout
    Empty,         ///< a database with nothing in it (new, zero bytes, or creation never committed)
    Unreadable,    ///< not SQLite, damaged, or someone else's data: keep it aside and start over
    Inaccessible,  ///< could not be read right now (locked, I/O error): leave the file alone
};

struct Inspection {
    Contents contents;
    std::string problem;  ///< why the file is Unreadable or Inaccessible, for the log
};

/// Runs SQLite's integrity check, then checks the application id, layout version and table.
Inspection inspect(sqlite3* db);

/// Creates the table and stamps the file as ours in one transaction. Returns SQLite's message on
/// failure, an empty string on success.
std::string createSchema(sqlite3* db);

}  // namespace engine::store
