#pragma once
#include <SDL_rect.h>

#include <vector>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace eng {

/// The drawing shared by the window and the offscreen backends: everything goes through an
/// SDL_Renderer with alpha blending.
class SdlRenderDevice : public RenderDevice {
public:
    ~SdlRenderDevice() override;
    bool ProducesPixels() const override { return true; }
    RenderSize OutputSize() const override;
    /// The renderer this device draws with.
    SDL_Renderer* Renderer() const { return renderer_; }

protected:
    /// Takes ownership of the renderer.
    explicit SdlRenderDevice(SDL_Renderer* renderer);

    void DoBeginFrame(RenderColor clear) override;
    void DoEndFrame() override;
    void DoFillRect(const RenderRect& rect, RenderColor color) override;
    void DoFillQuad(const RenderPoint (&corners)[4], RenderColor color) override;
    void DoDrawTexture(const Texture& texture, const RenderRect* source, const RenderRect& dest,
                       RenderColor tint, float degrees) override;
    void DoDrawGeometry(const Texture* texture, std::span<const RenderVertex> vertices,
                        std::span<const int> indices) override;
    void DoSetClipRect(const std::optional<RenderRect>& clip) override;
    std::shared_ptr<Texture> DoCreateTexture(SDL_Surface* surface) override;
    SDL_Surface* ReadPixels(std::string& error) override;

    /// The clip rectangle last set (null: none), in whole pixels as SDL keeps it.
    const SDL_Rect* ClipRect() const { return clipped_ ? &clip_ : nullptr; }
    /// Frees the renderer (textures first let go); derived classes call it before freeing what the
    /// renderer draws into.
    void DestroyRenderer();

private:
    SDL_Renderer* renderer_;
    std::vector<SDL_Vertex> scratch_;
    SDL_Rect clip_{};
    bool clipped_ = false;
};

}  // namespace eng
