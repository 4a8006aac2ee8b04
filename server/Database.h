#pragma once
#include <string>
#include <string_view>

#include "server/Statement.h"

struct sqlite3;

namespace poemserver {

/// The stand-in's SQLite store: one connection, used from the server's one I/O thread.
class Database {
public:
    /// Opens (creates when missing) the file, or an in-memory store for ":memory:", and makes the tables.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// A prepared statement on this connection.
    Statement Prepare(std::string_view sql);
    /// Runs fixed SQL text (schema, transactions); never built from outside input.
    void Exec(const char* sql);

private:
    void CreateSchema();
    sqlite3* db_ = nullptr;
};

/// Runs a block in one transaction: committed by Commit(), rolled back when left without it.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace poemserver
