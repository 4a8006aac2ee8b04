#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace poemserver {

/// One prepared SQLite statement; values only ever reach SQL through its bound parameters.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    /// Binds a 1-based parameter.
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, int64_t value);
    /// Runs to the next row: true while a row is ready, false when done.
    bool Step();
    /// Runs a statement that returns no rows.
    void Run();
    /// Column values of the current row (0-based).
    std::string Text(int column) const;
    int64_t Int(int column) const;
    /// Ready to bind and run again.
    void Reset();

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace poemserver
