/*
 * Owns one SQLite statement from preparation to finalizing and turns failed prepare, bind and step
 * calls into SqliteError. A caller binds, reads columns after each Step that returns true, and
 * calls Reset before binding again.
 */
#include "server/Statement.h"

#include <sqlite3.h>

#include "server/SqliteError.h"

namespace poemserver {

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    // On failure SQLite leaves stmt_ null, so this throw, which skips the destructor, leaks
    // nothing.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        throw SqliteError(std::string("prepare failed: ") + sqlite3_errmsg(db));
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
    // Finalizing null does nothing, so only the new owner finalizes the statement.
    other.stmt_ = nullptr;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before Step.
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        throw SqliteError(std::string("bind failed: ") + sqlite3_errmsg(db_));
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        throw SqliteError(std::string("bind failed: ") + sqlite3_errmsg(db_));
    return *this;
}

bool Statement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw SqliteError(std::string("step failed: ") + sqlite3_errmsg(db_));
}

void Statement::Run() {
    while (Step()) {
    }
}

std::string Statement::Text(int column) const {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

void Statement::Reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps bound values; clearing sets them back to NULL.
    sqlite3_clear_bindings(stmt_);
}

}  // namespace poemserver
