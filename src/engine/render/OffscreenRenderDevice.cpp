#include "engine/render/OffscreenRenderDevice.h"

#include <SDL.h>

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

SDL_Surface* OffscreenRenderDevice::ReadPixels(std::string& error) {
    SDL_Surface* copy = SDL_DuplicateSurface(surface_);
    if (!copy) error = std::string("cannot copy the picture: ") + SDL_GetError();
    return copy;
}

}  // namespace eng
