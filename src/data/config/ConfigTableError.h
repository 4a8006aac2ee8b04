#pragma once
#include <stdexcept>
#include <string>

/// The failure of one configuration table's load; its text names the file ("ConfigBytes/PoemConfig: ...").
class ConfigTableError : public std::runtime_error {
public:
    ConfigTableError(const std::string& address, const std::string& reason)
        : std::runtime_error(address + ": " + reason), address_(address), reason_(reason) {}
    /// The address of the file that failed.
    const std::string& Address() const { return address_; }
    /// What went wrong, without the address.
    const std::string& Reason() const { return reason_; }

private:
    std::string address_;
    std::string reason_;
};

/// A row that cannot be built (thrown by a table's row building; the loader adds the address).
class ConfigRowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
