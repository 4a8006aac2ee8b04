#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetDecoder.h"

namespace eng {

/// A text or binary file loaded by address, kept as it was stored.
class TextAsset : public Asset {
public:
    explicit TextAsset(std::string content) : content_(std::move(content)) {}
    /// The file's content as text.
    const std::string& Text() const { return content_; }
    /// The file's content as bytes.
    std::vector<uint8_t> Bytes() const { return {content_.begin(), content_.end()}; }

private:
    std::string content_;
};

template <>
struct AssetDecoder<TextAsset> {
    static std::shared_ptr<TextAsset> Decode(const std::string& address, std::vector<uint8_t> bytes) {
        auto asset = std::make_shared<TextAsset>(std::string(bytes.begin(), bytes.end()));
        asset->SetAddress(address);
        return asset;
    }
};

}  // namespace eng
