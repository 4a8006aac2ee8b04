#pragma once
#include "engine/render/RenderDevice.h"

namespace eng {

/// Draws nothing and counts every call; textures keep their sizes only. For unit tests and headless runs.
class NullRenderDevice : public RenderDevice {
public:
    NullRenderDevice(int width = 540, int height = 960) : size_{width, height} {}

    std::string_view Name() const override { return "null"; }
    RenderSize OutputSize() const override { return size_; }
    bool ProducesPixels() const override { return false; }
    /// Pretends the output changed size (a resized window).
    void SetOutputSize(RenderSize size) { size_ = size; }
    /// A size-only texture, as the null device makes them.
    std::shared_ptr<Texture> MakeTexture(int width, int height) {
        return std::make_shared<Texture>(nullptr, width, height, alive_);
    }

protected:
    void DoBeginFrame(RenderColor) override {}
    void DoEndFrame() override {}
    void DoFillRect(const RenderRect&, RenderColor) override {}
    void DoFillQuad(const RenderPoint (&)[4], RenderColor) override {}
    void DoDrawTexture(const Texture&, const RenderRect*, const RenderRect&, RenderColor, float) override {}
    void DoDrawGeometry(const Texture*, std::span<const RenderVertex>, std::span<const int>) override {}
    void DoSetClipRect(const std::optional<RenderRect>&) override {}
    std::shared_ptr<Texture> DoCreateTexture(SDL_Surface* surface) override;
    SDL_Surface* ReadPixels(std::string& error) override;

private:
    RenderSize size_;
};

}  // namespace eng
