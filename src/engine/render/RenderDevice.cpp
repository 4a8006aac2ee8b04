/*
 * Puts the shared checks and counters in front of the drawing backends. The public draw calls
 * count the request, drop it when it could show nothing or the clip is empty, and otherwise pass
 * it to the backend's Do method. The counters therefore include skipped draws. Create picks the
 * backend by its exact name, and SaveScreenshot works on whatever surface the backend's ReadPixels
 * returns.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/render/NullRenderDevice.h"
#include "engine/render/OffscreenRenderDevice.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WindowRenderDevice.h"

namespace eng {

// alive_ is declared before textures_, so it already exists when the cache receives it; the
// derived backend is not built yet at this point.
RenderDevice::RenderDevice()
    : alive_(std::make_shared<int>(0)), textures_(std::make_unique<TextureCache>(*this, alive_)) {}

RenderDevice::~RenderDevice() {
    // This body runs before the members are destroyed, so the device's hold on the token ends
    // before the cache goes.
    alive_.reset();
}

std::unique_ptr<RenderDevice> RenderDevice::Create(std::string_view name, const RenderDeviceOptions& options,
                                                   std::string& error) {
    if (name == "null") return std::make_unique<NullRenderDevice>(options.width, options.height);
    if (name == "offscreen") return OffscreenRenderDevice::Create(options.width, options.height, error);
    if (name == "window") return WindowRenderDevice::Create(options, error);
    error = "unknown render device '" + std::string(name) + "' (window, offscreen, null)";
    return nullptr;
}

void RenderDevice::BeginFrame(RenderColor clear) {
    ++stats_.frames;
    // Without this, an empty clip left over from the last frame would suppress the draws of this
    // one.
    clipEmpty_ = false;
    DoSetClipRect(std::nullopt);
    DoBeginFrame(clear);
}

void RenderDevice::EndFrame() {
    DoEndFrame();
}

void RenderDevice::FillRect(const RenderRect& rect, RenderColor color) {
    ++stats_.fillRects;
    if (clipEmpty_ || color.a == 0 || rect.w <= 0 || rect.h <= 0) return;
    DoFillRect(rect, color);
}

void RenderDevice::DrawRectOutline(const RenderRect& rect, RenderColor color, float thickness) {
    ++stats_.outlineRects;
    if (clipEmpty_ || color.a == 0 || rect.w <= 0 || rect.h <= 0 || thickness <= 0) return;
    // At most half the shorter side, so opposite bars meet but do not overlap.
    float t = std::min({thickness, rect.w * 0.5f, rect.h * 0.5f});
    DoFillRect({rect.x, rect.y, rect.w, t}, color);
    DoFillRect({rect.x, rect.Bottom() - t, rect.w, t}, color);
    // The side bars leave out the corners, which a translucent colour would otherwise blend twice.
    // A 100x50 rectangle with thickness 4 gets two 100x4 bars and two 4x42 bars.
    DoFillRect({rect.x, rect.y + t, t, rect.h - 2 * t}, color);
    DoFillRect({rect.Right() - t, rect.y + t, t, rect.h - 2 * t}, color);
}

void RenderDevice::FillQuad(const RenderPoint (&corners)[4], RenderColor color) {
    ++stats_.quads;
    if (clipEmpty_ || color.a == 0) return;
    DoFillQuad(corners, color);
}

void RenderDevice::FillRotatedRect(RenderPoint center, float width, float height, float degrees,
                                   RenderColor color) {
    float rad = degrees * static_cast<float>(M_PI) / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    float hw = width * 0.5f, hh = height * 0.5f;
    auto corner = [&](float x, float y) {
        // With y pointing down, a positive angle turns clockwise: at 90 degrees the offset (10, 0)
        // becomes (0, 10), below the centre.
        return RenderPoint{center.x + x * c - y * s, center.y + x * s + y * c};
    };
    const RenderPoint quad[4] = {corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh)};
    FillQuad(quad, color);
}

void RenderDevice::DrawTexture(const Texture& texture, const RenderRect* source, const RenderRect& dest,
                               RenderColor tint, float degrees) {
    ++stats_.textureDraws;
    // Only zero sizes are dropped; negative ones reach the backend.
    if (clipEmpty_ || tint.a == 0 || dest.w == 0 || dest.h == 0) return;
    DoDrawTexture(texture, source, dest, tint, degrees);
}

void RenderDevice::DrawGeometry(const Texture* texture, std::span<const RenderVertex> vertices,
                                std::span<const int> indices) {
    ++stats_.geometryDraws;
    stats_.vertices += static_cast<long>(vertices.size());
    if (clipEmpty_ || vertices.size() < 3) return;
    // All indices are checked before drawing, so one bad index drops the whole call rather than
    // part of it.
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return;  // a bad index draws nothing
    DoDrawGeometry(texture, vertices, indices);
}

void RenderDevice::SetClipRect(const std::optional<RenderRect>& clip) {
    ++stats_.clipChanges;
    // An empty rectangle is not passed on: the backend keeps its previous clip while this flag
    // blocks the draws, until a usable clip, no clip or a new frame clears it.
    clipEmpty_ = clip && (clip->w <= 0 || clip->h <= 0);
    if (!clipEmpty_) DoSetClipRect(clip);
}

std::shared_ptr<Texture> RenderDevice::CreateTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    auto texture = DoCreateTexture(surface);
    if (texture) ++stats_.texturesCreated;
    return texture;
}

bool RenderDevice::SaveScreenshot(const std::filesystem::path& path, std::string& error) {
    SDL_Surface* pixels = ReadPixels(error);
    if (!pixels) return false;
    std::error_code ec;
    // An error here is not reported by itself; if the folder is missing, writing the file fails
    // next.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    auto temp = path;
    temp += ".part";
    bool ok = IMG_SavePNG(pixels, temp.string().c_str()) == 0;
    if (!ok) error = "cannot write " + path.string() + ": " + SDL_GetError();
    // Freed whether or not the write worked, after the SDL error text has been taken.
    SDL_FreeSurface(pixels);
    if (ok) {
        // The temporary file sits in the same folder, for example shot.png.part, and takes the
        // final name only once it is completely written.
        std::filesystem::rename(temp, path, ec);
        if (ec) {
            ok = false;
            error = "cannot write " + path.string() + ": " + ec.message();
        }
    }
    if (!ok)
        std::filesystem::remove(temp, ec);
    else
        ++stats_.screenshots;
    return ok;
}

}  // namespace eng
