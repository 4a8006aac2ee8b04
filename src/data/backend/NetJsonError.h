#pragma once
#include <stdexcept>

/// A text that is not JSON, or a JSON value that does not fit a record (wrong type, out of range).
class NetJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
