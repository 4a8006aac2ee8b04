#pragma once
#include <string>

namespace eng {

/// Facts about this device and installation.
class Device {
public:
    /// File name of the identifier inside the data directory.
    static constexpr const char* kIdFileName = "device-id";

    /// The installation's unique identifier: 32 lower-case hex digits, made from the system's random
    /// generator on first use and kept in the data directory, so it stays the same across runs.
    static std::string UniqueIdentifier();
    /// Whether text has the identifier's form (32 lower-case hex digits).
    static bool IsValidIdentifier(const std::string& text);
};

}  // namespace eng
