/*
 * Turns the drawing steps of a frame into calls on one SDL_Renderer: a frame starts with a clear,
 * fills, textures and triangles follow, and presenting ends it. Between draws the renderer stays
 * in alpha-blending mode, which untextured fills and triangles rely on. Textures are made by the
 * same renderer and hold a weak link to alive_, so they can tell when it has gone. Tint and alpha
 * are state of the SDL texture rather than of a draw, so each textured draw sets them afresh.
 */
#include "engine/render/SdlRenderDevice.h"

#include <SDL.h>

#include <cmath>

namespace eng {
namespace {

SDL_Color ToSdl(RenderColor c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderDevice::~SdlRenderDevice() {
    DestroyRenderer();
}

// Runs twice when a derived destructor calls it first; the base destructor then finds renderer_
// null and returns. Once alive_ is reset, Texture::Handle gives null and ~Texture no longer frees
// its SDL texture, which would otherwise be freed twice.
void SdlRenderDevice::DestroyRenderer() {
    if (!renderer_) return;
    ForgetFrames();
    alive_.reset();  // every texture of this renderer dies with it
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

RenderSize SdlRenderDevice::OutputSize() const {
    RenderSize size;
    SDL_GetRendererOutputSize(renderer_, &size.width, &size.height);
    return size;
}

void SdlRenderDevice::DoBeginFrame(RenderColor clear) {
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::DoEndFrame() {
    SDL_RenderPresent(renderer_);
}

void SdlRenderDevice::DoFillRect(const RenderRect& rect, RenderColor color) {
    // An opaque colour looks the same unblended, and the software renderer fills that far faster.
    bool opaque = color.a == 255;
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(renderer_, &r);
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The corners must follow the outline in order: the triangles 0-1-2 and 0-2-3 share the diagonal
// from corner 0 to corner 2, so crossed corners would not fill the quad.
void SdlRenderDevice::DoFillQuad(const RenderPoint (&corners)[4], RenderColor color) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{corners[i].x, corners[i].y}, ToSdl(color), {0, 0}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, kIndices, 6);
}

void SdlRenderDevice::DoDrawTexture(const Texture& texture, const RenderRect* source, const RenderRect& dest,
                                    RenderColor tint, float degrees) {
    SDL_Texture* handle = texture.Handle();
    if (!handle) return;
    SDL_SetTextureColorMod(handle, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(handle, tint.a);
    SDL_Rect src;
    if (source) {
        // SDL takes the source in whole texels, so position and size are each rounded to the
        // nearest: x 1.4 and w 2.6 become 1 and 3. A width of 0.4 becomes 0 and nothing is drawn.
        src = SDL_Rect{static_cast<int>(std::lround(source->x)), static_cast<int>(std::lround(source->y)),
                       static_cast<int>(std::lround(source->w)), static_cast<int>(std::lround(source->h))};
        if (src.w <= 0 || src.h <= 0) return;
    }
    // Negative sizes mirror the picture.
    int flip = SDL_FLIP_NONE;
    // A mirrored rectangle is moved so that it covers the same pixels with a positive size: x 100
    // and w -40 become x 60 and w 40, flipped horizontally.
    SDL_FRect dst{dest.x, dest.y, dest.w, dest.h};
    if (dst.w < 0) {
        dst.x += dst.w;
        dst.w = -dst.w;
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (dst.h < 0) {
        dst.y += dst.h;
        dst.h = -dst.h;
        flip |= SDL_FLIP_VERTICAL;
    }
    // With a null centre SDL turns the picture clockwise about the middle of dst.
    if (degrees == 0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, handle, source ? &src : nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer_, handle, source ? &src : nullptr, &dst, degrees, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderDevice::DoDrawGeometry(const Texture* texture, std::span<const RenderVertex> vertices,
                                     std::span<const int> indices) {
    SDL_Texture* handle = texture ? texture->Handle() : nullptr;
    // A texture whose handle is null must draw nothing; passing null on would paint plain coloured
    // triangles instead.
    if (texture && !handle) return;
    if (handle) {
        // The vertex colours carry the tint.
        SDL_SetTextureColorMod(handle, 255, 255, 255);
        SDL_SetTextureAlphaMod(handle, 255);
    }
    // The vertex buffer is a member so that its storage is reused from one call to the next.
    scratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const auto& v = vertices[i];
        scratch_[i] = SDL_Vertex{{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
    }
    // Without indices SDL takes the vertices three at a time in their order.
    SDL_RenderGeometry(renderer_, handle, scratch_.data(), static_cast<int>(scratch_.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderDevice::DoSetClipRect(const std::optional<RenderRect>& clip) {
    clipped_ = clip.has_value();
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Edges are rounded outwards so that partly covered pixels stay visible: x 10.4 with width 5.2
    // ends at 15.6 and gives the columns from 10 up to 16, a width of 6.
    int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
    int x1 = static_cast<int>(std::ceil(clip->Right())), y1 = static_cast<int>(std::ceil(clip->Bottom()));
    // An empty clip must still clip everything away; SDL treats a zero-size rectangle that way.
    clip_ = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &clip_);
}

std::shared_ptr<Texture> SdlRenderDevice::DoCreateTexture(SDL_Surface* surface) {
    SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!handle) return nullptr;
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    return std::make_shared<Texture>(handle, surface->w, surface->h, alive_);
}

// The caller owns the returned surface and must free it. SDL expects the pixels to be read after
// drawing and before the frame is presented, since the back buffer is not dependable afterwards.
SDL_Surface* SdlRenderDevice::ReadPixels(std::string& error) {
    RenderSize size = OutputSize();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = std::string("cannot make a picture: ") + SDL_GetError();
        return nullptr;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) !=
        0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace eng
