#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace eng {

class RenderDevice;

/// Textures of the sprites described as shapes (rounded rectangles and circles, filled, with an optional
/// border), rasterised with smooth edges at the pixel size they are drawn at and kept by shape and size;
/// the least recently used go past a cap.
class ShapeTextureCache {
public:
    explicit ShapeTextureCache(RenderDevice& device, size_t maxTextures = 256)
        : device_(device), maxTextures_(maxTextures) {}

    /// The texture of a shape sprite drawn width x height pixels, with its radius and border width
    /// given in sprite units times unitsToPixels; null for a sprite that is no shape or an empty size.
    std::shared_ptr<Texture> Get(const Sprite& sprite, int width, int height, float unitsToPixels);
    size_t Count() const { return lru_.size(); }

    /// Rasterises a shape into ARGB8888 pixels (straight alpha), row after row.
    static void Rasterize(SpriteShape shape, int width, int height, float radius, float borderWidth,
                          uint32_t fill, uint32_t border, uint32_t* pixels, int pitchPixels);

private:
    struct Key {
        SpriteShape shape;
        int width, height;
        int radius10, border10;  // tenths of a pixel
        uint32_t fill, border;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        std::shared_ptr<Texture> texture;
    };

    RenderDevice& device_;
    size_t maxTextures_;
    std::list<Entry> lru_;
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace eng
