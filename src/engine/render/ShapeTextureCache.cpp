/*
 * Paints rounded boxes and ellipses in software and keeps the results as textures. Get reduces a
 * sprite and its pixel size to a key, returns the stored texture on a match, and otherwise
 * rasterises from the key's own values and uploads the picture. lru_ holds the entries, most
 * recently used first, and index_ maps keys to places in that list, so both must change together.
 */
#include "engine/render/ShapeTextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"

namespace eng {
namespace {

uint32_t Argb(const Color& c) {
    return static_cast<uint32_t>(c.A8()) << 24 | static_cast<uint32_t>(c.R8()) << 16 |
           static_cast<uint32_t>(c.G8()) << 8 | c.B8();
}

// Signed distance from a point to a rounded box centred at the origin (negative inside).
float RoundedBox(float px, float py, float hw, float hh, float r) {
    // q is the offset from the inner box whose corners are the arc centres. For half sizes 10 and
    // 5 with radius 2, the point (10, 0) gives q = (2, -3) and a distance of 2 + 0 - 2 = 0,
    // exactly on the edge.
    float qx = std::fabs(px) - (hw - r), qy = std::fabs(py) - (hh - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Approximate signed distance to an ellipse (good enough for one pixel of edge smoothing).
float Ellipse(float px, float py, float a, float b) {
    // A border that uses up a half axis leaves no inner ellipse; 1 counts as fully outside, so no
    // fill shows.
    if (a <= 0 || b <= 0) return 1;
    // k is 1 on the outline, below 1 inside and above 1 outside.
    float k = std::sqrt((px * px) / (a * a) + (py * py) / (b * b));
    return (k - 1) * std::min(a, b);
}

}  // namespace

size_t ShapeTextureCache::KeyHash::operator()(const Key& k) const {
    size_t h = static_cast<size_t>(k.shape);
    for (uint64_t v : {uint64_t(k.width), uint64_t(k.height), uint64_t(k.radius10), uint64_t(k.border10),
                       uint64_t(k.fill), uint64_t(k.border)})
        h = h * 0x100000001B3ull ^ v;
    return h;
}

void ShapeTextureCache::Rasterize(SpriteShape shape, int w, int h, float radius, float bw, uint32_t fill,
                                  uint32_t border, uint32_t* pixels, int pitch) {
    auto channel = [](uint32_t c, int shift) { return static_cast<float>((c >> shift) & 0xFF) / 255.0f; };
    float fa = channel(fill, 24), ba = channel(border, 24);
    float hw = w * 0.5f, hh = h * 0.5f;
    // A radius beyond half the shorter side would break the distance formula: a 20 x 10 box asked
    // for radius 8 gets 5.
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    bw = std::clamp(bw, 0.0f, std::min(hw, hh));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Samples pixel centres relative to the middle of the shape: a width of 4 gives -1.5,
            // -0.5, 0.5 and 1.5.
            float px = x + 0.5f - hw, py = y + 0.5f - hh;
            float outer, inner;
            if (shape == SpriteShape::Circle) {
                outer = Ellipse(px, py, hw, hh);
                inner = Ellipse(px, py, hw - bw, hh - bw);
            } else {
                outer = RoundedBox(px, py, hw, hh, radius);
                inner = RoundedBox(px, py, hw - bw, hh - bw, std::max(0.0f, radius - bw));
            }
            // Turns distance into coverage over one pixel: -0.5 or less is full, 0 is half, 0.5 or
            // more is none.
            float cOuter = std::clamp(0.5f - outer, 0.0f, 1.0f);
            float cInner = bw > 0 ? std::clamp(0.5f - inner, 0.0f, 1.0f) : cOuter;
            // The border gets what the outer shape covers and the inner does not. With opaque
            // colours, outer 1 and inner 0.25 mix a quarter fill with three quarters border.
            float wf = fa * cInner, wb = ba * (cOuter - cInner);
            float a = wf + wb;
            uint32_t out = 0;
            // Dividing by the total weight keeps the colour unpremultiplied; with zero weight the
            // pixel stays fully transparent.
            if (a > 0) {
                auto mix = [&](int shift) {
                    float v = (channel(fill, shift) * wf + channel(border, shift) * wb) / a;
                    return static_cast<uint32_t>(std::lround(v * 255)) << shift;
                };
                out = static_cast<uint32_t>(std::lround(std::min(a, 1.0f) * 255)) << 24 | mix(16) | mix(8) |
                      mix(0);
            }
            pixels[y * pitch + x] = out;
        }
    }
}

std::shared_ptr<Texture> ShapeTextureCache::Get(const Sprite& sprite, int width, int height,
                                                float unitsToPixels) {
    if (sprite.shape == SpriteShape::None || width <= 0 || height <= 0) return nullptr;
    width = std::min(width, 4096);
    height = std::min(height, 4096);
    // Rounding to tenths lets nearly equal sizes share a texture: 6.28 pixels is stored as 63 and
    // drawn as 6.3. Without a border its colour is left out, so it cannot split entries.
    Key key{sprite.shape,
            width,
            height,
            static_cast<int>(std::lround(sprite.cornerRadius * unitsToPixels * 10)),
            static_cast<int>(std::lround(sprite.borderWidth * unitsToPixels * 10)),
            Argb(sprite.fillColor),
            sprite.borderWidth > 0 ? Argb(sprite.borderColor) : 0};
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the list node itself, so the iterator in index_ stays valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->texture;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    Rasterize(key.shape, width, height, key.radius10 / 10.0f, key.border10 / 10.0f, key.fill, key.border,
              static_cast<uint32_t*>(surface->pixels), surface->pitch / 4);
    auto texture = device_.CreateTexture(surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    lru_.push_front(Entry{key, texture});
    index_[key] = lru_.begin();
    // At least one entry stays even with a cap of 0, so the new one survives. A dropped texture
    // lives on while a caller still holds it.
    while (lru_.size() > std::max<size_t>(1, maxTextures_)) {
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
    return texture;
}

}  // namespace eng
