#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Texture;

namespace eng {

/// A picture a render device can draw. It belongs to the device that made it: once that device is gone
/// the texture keeps its size but draws nothing, so a late holder never touches a freed renderer.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    /// Takes ownership of an SDL texture (may be null: a size-only texture of the null device). The
    /// texture is released only while deviceAlive still points somewhere.
    Texture(SDL_Texture* handle, int width, int height, std::weak_ptr<void> deviceAlive);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The SDL texture, or null (null device, or its device has gone).
    SDL_Texture* Handle() const;
    /// Bytes of pixel memory the texture takes (four per pixel).
    size_t ByteSize() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }
    /// A copy of the pixels (ARGB8888, straight alpha, row after row) a device keeps to draw from
    /// itself; empty unless the device kept one.
    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    void KeepPixels(std::vector<uint32_t> pixels) { pixels_ = std::move(pixels); }

private:
    SDL_Texture* handle_;
    int width_;
    int height_;
    std::weak_ptr<void> deviceAlive_;
    std::vector<uint32_t> pixels_;
};

}  // namespace eng
