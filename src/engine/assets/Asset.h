#pragma once
#include <string>

namespace eng {

/// Base of the engine's loaded assets; remembers the address it was loaded from.
class Asset {
public:
    virtual ~Asset() = default;
    /// The address the asset was loaded from.
    const std::string& Address() const { return address_; }
    void SetAddress(std::string address) { address_ = std::move(address); }

private:
    std::string address_;
};

}  // namespace eng
