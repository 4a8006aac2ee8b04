/*
 * Opens the one SQLite connection, creates the ranking table and wraps transactions around it. A
 * failed SQLite call surfaces as SqliteError, except in the destructors, which stay silent.
 */
#include "server/Database.h"

#include <sqlite3.h>

#include "server/SqliteError.h"

namespace poemserver {

Database::Database(const std::string& path) {
    // NOMUTEX drops SQLite's own lock on the connection, so two threads must not use it at once.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even on failure; it carries the message and must
        // still be closed.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError("cannot open database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 2000);
    if (path != ":memory:") {
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
    }
    CreateSchema();
}

Database::~Database() {
    // Closes once the last statement prepared on it is finalized (tables keep theirs).
    sqlite3_close_v2(db_);
}

Statement Database::Prepare(std::string_view sql) {
    return Statement(db_, sql);
}

void Database::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw SqliteError(message);
    }
}

void Database::CreateSchema() {
    Exec(R"sql(
        CREATE TABLE IF NOT EXISTS rank_list (
            lang TEXT NOT NULL, list_type INTEGER NOT NULL, key TEXT NOT NULL, uid TEXT NOT NULL,
            score INTEGER NOT NULL, PRIMARY KEY (lang, list_type, key));
        CREATE INDEX IF NOT EXISTS rank_list_by_score ON rank_list (lang, list_type, score DESC);
    )sql");
}

// IMMEDIATE takes the write lock now, so contention shows here and not at a later write.
Transaction::Transaction(Database& db) : db_(db) {
    db_.Exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        db_.Exec("ROLLBACK");
    } catch (...) {
    }
}

void Transaction::Commit() {
    db_.Exec("COMMIT");
    // Set only after COMMIT succeeds; a throwing commit still gets the rollback.
    done_ = true;
}

}  // namespace poemserver
