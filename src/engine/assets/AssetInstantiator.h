#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class GameObject;

/// Builds scene objects from a layout stored under an address. The UI toolkit installs one with
/// Assets::SetInstantiator; Assets::InstantiateAsync reads the bytes and hands them over on the main thread.
class AssetInstantiator {
public:
    virtual ~AssetInstantiator() = default;
    /// Makes the layout's objects under `parent` (a new root when nullptr); nullptr when it builds nothing.
    /// Throws to report a layout it cannot read.
    virtual GameObject* Instantiate(const std::string& address, const std::vector<uint8_t>& bytes,
                                    GameObject* parent) = 0;
};

}  // namespace eng
