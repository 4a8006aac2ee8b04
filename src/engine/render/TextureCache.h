#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/Texture2D.h"
#include "engine/core/Task.h"
#include "engine/render/Texture.h"

namespace eng {

class RenderDevice;

/// Textures of one device made from image files found by asset address (PNG, JPEG and the other
/// formats SDL_image reads), each decoded once and kept for the run, as assets are never released.
class TextureCache {
public:
    /// A cache of a device; alive expires when the device goes, so late loads then yield null.
    TextureCache(RenderDevice& device, std::weak_ptr<void> alive)
        : device_(device), alive_(std::move(alive)) {}

    /// The texture of an address, loaded on first use; null when the address names no readable
    /// picture (logged once, not retried every frame).
    std::shared_ptr<Texture> Get(std::string_view address);
    /// The texture of an image file named by its path on disk (sprites resolve theirs when loaded),
    /// cached by path; null when it cannot be read or decoded (logged once).
    std::shared_ptr<Texture> GetFile(const std::filesystem::path& path);
    /// Loads an address's bytes on a worker and decodes them on the main thread; the task yields
    /// null on failure. A cached address completes at once.
    Task<std::shared_ptr<Texture>> Load(std::string address);
    /// Decodes image bytes into a texture kept under an address (replacing one there); null when
    /// the bytes are no picture.
    std::shared_ptr<Texture> Add(std::string_view address, std::span<const uint8_t> bytes);
    /// The texture of pixels decoded in memory (a RawImage's loaded picture), made once per picture and
    /// kept while the picture lives; null when the device cannot make it.
    std::shared_ptr<Texture> GetPixels(const std::shared_ptr<const Texture2D>& picture);
    /// A decoded texture without loading; null when not cached.
    std::shared_ptr<Texture> Find(std::string_view address) const;

    size_t Count() const { return textures_.size(); }
    /// Pixel memory of every cached texture.
    size_t ByteSize() const;
    /// Drops every texture and every remembered failure.
    void Clear();

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::shared_ptr<Texture> Decode(std::string_view address, std::span<const uint8_t> bytes);

    RenderDevice& device_;
    std::weak_ptr<void> alive_;
    std::unordered_map<std::string, std::shared_ptr<Texture>, Hash, std::equal_to<>> textures_;
    std::unordered_set<std::string, Hash, std::equal_to<>> failed_;
    struct PixelEntry {
        std::weak_ptr<const Texture2D> picture;
        std::shared_ptr<Texture> texture;
    };
    std::unordered_map<const Texture2D*, PixelEntry> pixels_;
};

}  // namespace eng
