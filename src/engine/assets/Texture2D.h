#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetDecoder.h"

namespace eng {

/// A picture decoded into memory: width x height pixels, 4 bytes each (R, G, B, A), rows top to bottom.
class Texture2D : public Asset {
public:
    Texture2D(int width, int height, std::vector<uint8_t> rgba);
    /// Decodes a PNG, JPEG or BMP image; throws AssetDecodeError when the bytes are not a picture.
    static std::shared_ptr<Texture2D> FromEncoded(const std::string& address, std::span<const uint8_t> bytes);

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The pixels, width * height * 4 bytes.
    const std::vector<uint8_t>& Pixels() const { return rgba_; }
    /// One pixel as 0xRRGGBBAA.
    uint32_t PixelAt(int x, int y) const;

private:
    int width_;
    int height_;
    std::vector<uint8_t> rgba_;
};

template <>
struct AssetDecoder<Texture2D> {
    static std::shared_ptr<Texture2D> Decode(const std::string& address, std::vector<uint8_t> bytes) {
        return Texture2D::FromEncoded(address, bytes);
    }
};

}  // namespace eng
