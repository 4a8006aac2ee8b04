#include "engine/render/OffscreenRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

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
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<OffscreenRenderDevice>(new OffscreenRenderDevice(surface, renderer));
}

OffscreenRenderDevice::OffscreenRenderDevice(SDL_Surface* surface, SDL_Renderer* renderer)
    : SdlRenderDevice(renderer), surface_(surface) {}

OffscreenRenderDevice::~OffscreenRenderDevice() {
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

SDL_Surface* OffscreenRenderDevice::ReadPixels(std::string& error) {
    SDL_Surface* copy = SDL_DuplicateSurface(surface_);
    if (!copy) error = std::string("cannot copy the picture: ") + SDL_GetError();
    return copy;
}

}  // namespace eng
