#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SdlRenderDevice.h"

namespace eng {

/// Draws with SDL's software renderer into a picture in memory: no display and no video driver are
/// needed, so tests and headless runs can take PNG screenshots.
class OffscreenRenderDevice : public SdlRenderDevice {
public:
    /// A device of the given size in pixels; nothing and a reason when it cannot be made.
    static std::unique_ptr<OffscreenRenderDevice> Create(int width, int height, std::string& error);
    ~OffscreenRenderDevice() override;

    std::string_view Name() const override { return "offscreen"; }
    RenderSize OutputSize() const override;
    /// The colour of one pixel of the picture (transparent black outside it); inside a frame, of the
    /// frame's draws so far.
    RenderColor PixelAt(int x, int y);
    /// The picture drawn into (ARGB8888), owned by the device: the last frame shown (inside a frame,
    /// call DrawPending first).
    SDL_Surface* Surface() const { return surface_; }

protected:
    bool CutsFillsToWholePixels() const override { return true; }
    void DoFillRect(const RenderRect& rect, RenderColor color) override;
    void DoDrawTexture(const Texture& texture, const RenderRect* source, const RenderRect& dest,
                       RenderColor tint, float degrees) override;
    std::shared_ptr<Texture> DoCreateTexture(SDL_Surface* surface) override;
    SDL_Surface* ReadPixels(std::string& error) override;

private:
    OffscreenRenderDevice(SDL_Surface* surface, SDL_Renderer* renderer);
    bool DrawStretchedStrip(const Texture& texture, const RenderRect& source, const RenderRect& dest,
                            RenderColor tint);
    SDL_Surface* surface_;
    std::vector<uint32_t> colours_;  // a strip's texels as drawn
    std::vector<unsigned> keeps_;
};

}  // namespace eng
