#include "engine/render/OffscreenRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace eng {

std::unique_ptr<OffscreenRenderDevice> OffscreenRenderDevice::Create(int width, int height,
                                                                     std::string& error) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        error = "offscreen size must be between 1x1 and 16384x16384, got " + std::to_string(width) + "x" +
                std::to_string(height);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = std::string("cannot make the offscreen picture: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        // No device owns the surface yet, so it has to be freed here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<OffscreenRenderDevice>(new OffscreenRenderDevice(surface, renderer));
}

OffscreenRenderDevice::OffscreenRenderDevice(SDL_Surface* surface, SDL_Renderer* renderer)
    : SdlRenderDevice(renderer), surface_(surface) {}

OffscreenRenderDevice::~OffscreenRenderDevice() {
    // The renderer draws into the surface, so it must go first; the base destructor runs only
    // after this body, when the surface is already freed.
    DestroyRenderer();
    SDL_FreeSurface(surface_);
}

RenderSize OffscreenRenderDevice::OutputSize() const {
    return {surface_->w, surface_->h};
}

RenderColor OffscreenRenderDevice::PixelAt(int x, int y) {
    DrawPending();
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    const auto* row =
        static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    RenderColor c;
    SDL_GetRGBA(pixel, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

void OffscreenRenderDevice::DoFillRect(const RenderRect& rect, RenderColor color) {
    if (color.a == 255 || color.a == 0) return SdlRenderDevice::DoFillRect(rect, color);
    // The software renderer blends a translucent fill pixel by pixel, a division per channel. The same
    // sums depend only on the pixel's old channel value, so four tables of 256 give exactly its pixels
    // several times faster. Its rectangle rules too: corners cut towards zero, at least one pixel wide.
    SDL_Rect area{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
                  std::max(static_cast<int>(rect.h), 1)};
    SDL_Rect bounds{0, 0, surface_->w, surface_->h};
    if (const SDL_Rect* clip = ClipRect(); clip && !SDL_IntersectRect(clip, &bounds, &bounds)) return;
    if (!SDL_IntersectRect(&area, &bounds, &area)) return;
    SDL_RenderFlush(Renderer());  // the draws before this one land first
    const unsigned a = color.a, keep = 255 - a;
    const unsigned r = color.r * a / 255, g = color.g * a / 255, b = color.b * a / 255;
    uint32_t ta[256], tr[256], tg[256], tb[256];
    for (unsigned v = 0; v < 256; ++v) {
        unsigned kept = keep * v / 255;
        ta[v] = (kept + a) << 24;
        tr[v] = (kept + r) << 16;
        tg[v] = (kept + g) << 8;
        tb[v] = kept + b;
    }
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                                static_cast<size_t>(y) * surface_->pitch) +
                    area.x;
        for (int x = 0; x < area.w; ++x) {
            uint32_t p = row[x];
            row[x] = ta[p >> 24] | tr[(p >> 16) & 0xFF] | tg[(p >> 8) & 0xFF] | tb[p & 0xFF];
        }
    }
}

namespace {

// Small pictures keep a copy of their pixels so strips of them can be drawn without SDL (the pieces of
// rounded shapes are this small).
constexpr int kKeptPixels = 128 * 128;

// x / 255 for x up to 255 * 255, in each 16-bit half of a word at once.
uint32_t Div255Pairs(uint32_t x) {
    return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// A pixel under a colour premultiplied by its alpha (the colour's channels packed as a pixel, keep = 255
// minus its alpha), with the software renderer's sums.
uint32_t Over(uint32_t pixel, unsigned keep, uint32_t colour) {
    return Div255Pairs((pixel & 0x00FF00FFu) * keep) +
           (Div255Pairs(((pixel >> 8) & 0x00FF00FFu) * keep) << 8) + colour;
}

}  // namespace

std::shared_ptr<Texture> OffscreenRenderDevice::DoCreateTexture(SDL_Surface* surface) {
    auto texture = SdlRenderDevice::DoCreateTexture(surface);
    if (texture && surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_HasColorKey(surface) &&
        surface->w * surface->h <= kKeptPixels && SDL_LockSurface(surface) == 0) {
        std::vector<uint32_t> pixels(static_cast<size_t>(surface->w) * surface->h);
        for (int y = 0; y < surface->h; ++y)
            std::memcpy(
                pixels.data() + static_cast<size_t>(y) * surface->w,
                static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                static_cast<size_t>(surface->w) * 4);
        SDL_UnlockSurface(surface);
        texture->KeepPixels(std::move(pixels));
    }
    return texture;
}

void OffscreenRenderDevice::DoDrawTexture(const Texture& texture, const RenderRect* source,
                                          const RenderRect& dest, RenderColor tint, float degrees) {
    if (degrees == 0 && source && DrawStretchedStrip(texture, *source, dest, tint)) return;
    SdlRenderDevice::DoDrawTexture(texture, source, dest, tint, degrees);
}

bool OffscreenRenderDevice::DrawStretchedStrip(const Texture& texture, const RenderRect& source,
                                               const RenderRect& dest, RenderColor tint) {
    // A strip one texel across stretched along its length (the edges of rounded shapes) is a row of
    // plain colours; the software renderer scales it texel by texel. Drawn here with its sums, the same
    // pixels come out several times faster. Only strips wholly on the picture and inside the clip:
    // SDL cuts clipped scaled copies its own way.
    const std::vector<uint32_t>& texels = texture.Pixels();
    if (texels.empty() || !texture.Handle()) return false;
    SDL_Rect src{static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
                 static_cast<int>(std::lround(source.w)), static_cast<int>(std::lround(source.h))};
    SDL_Rect dst{static_cast<int>(dest.x), static_cast<int>(dest.y), static_cast<int>(dest.w),
                 static_cast<int>(dest.h)};
    bool across = src.w == 1 && dst.h == src.h && dst.w > 1;  // one column stretched sideways
    bool down = src.h == 1 && dst.w == src.w && dst.h > 1;    // one row stretched downwards
    if (!across && !down) return false;
    if (dest.w <= 0 || dest.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > texture.Width() ||
        src.y + src.h > texture.Height())
        return false;
    SDL_Rect bounds{0, 0, surface_->w, surface_->h};
    if (const SDL_Rect* clip = ClipRect(); clip && !SDL_IntersectRect(clip, &bounds, &bounds)) return false;
    SDL_Rect inside;
    if (!SDL_IntersectRect(&dst, &bounds, &inside) || !SDL_RectEquals(&inside, &dst)) return false;
    // The strip's texels tinted and premultiplied, as the software renderer does it.
    int n = across ? src.h : src.w;
    colours_.resize(n);
    keeps_.resize(n);
    for (int i = 0; i < n; ++i) {
        uint32_t t = texels[static_cast<size_t>(src.y + (across ? i : 0)) * texture.Width() + src.x +
                            (across ? 0 : i)];
        unsigned a = (t >> 24) * tint.a / 255, r = ((t >> 16) & 0xFF) * tint.r / 255,
                 g = ((t >> 8) & 0xFF) * tint.g / 255, b = (t & 0xFF) * tint.b / 255;
        if (a < 255) r = r * a / 255, g = g * a / 255, b = b * a / 255;
        colours_[i] = a << 24 | r << 16 | g << 8 | b;
        keeps_[i] = 255 - a;
    }
    SDL_RenderFlush(Renderer());  // the draws before this one land first
    for (int y = 0; y < dst.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                                static_cast<size_t>(dst.y + y) * surface_->pitch) +
                    dst.x;
        if (across) {
            unsigned keep = keeps_[y];
            uint32_t colour = colours_[y];
            for (int x = 0; x < dst.w; ++x) row[x] = Over(row[x], keep, colour);
        } else {
            for (int x = 0; x < dst.w; ++x) row[x] = Over(row[x], keeps_[x], colours_[x]);
        }
    }
    return true;
}

SDL_Surface* OffscreenRenderDevice::ReadPixels(std::string& error) {
    // SaveScreenshot frees what it receives, so it gets a copy.
    SDL_Surface* copy = SDL_DuplicateSurface(surface_);
    if (!copy) error = std::string("cannot copy the picture: ") + SDL_GetError();
    return copy;
}

}  // namespace eng
