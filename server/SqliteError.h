#pragma once
#include <stdexcept>

namespace poemserver {

/// A failed SQLite call, with SQLite's own message.
class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace poemserver
