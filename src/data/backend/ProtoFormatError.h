#pragma once
#include <stdexcept>

/// A match-server message that cannot be read: not JSON, not Base64, a value of the wrong type, no envelope.
class ProtoFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
