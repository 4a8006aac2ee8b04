#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

/// Thrown into a load task when an asset's bytes are not what its type needs.
class AssetDecodeError : public std::runtime_error {
public:
    AssetDecodeError(const std::string& address, const std::string& why)
        : std::runtime_error("cannot read asset " + address + ": " + why) {}
};

/// How an asset type is made from the bytes stored under its address. Each loadable type specialises it with
///     static std::shared_ptr<T> Decode(const std::string& address, std::vector<uint8_t> bytes);
/// which runs on a loading worker (no scene access) and throws AssetDecodeError for bad bytes.
/// The engine provides TextAsset and Texture2D; the UI toolkit adds its own kinds (sprites, layouts).
template <class T>
struct AssetDecoder {
    static_assert(sizeof(T) == 0, "no AssetDecoder<T> specialisation for this asset type");
};

}  // namespace eng
