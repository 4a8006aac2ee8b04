#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/OffscreenRenderDevice.h"
#include "engine/render/RenderHost.h"

/// An offscreen renderer at 540x960 that writes pictures to <build>/test-output/.
class RenderShots {
public:
    RenderShots() {
        eng::RenderHostOptions options;
        options.device = "offscreen";
        options.clearColor = {0xE9, 0xDF, 0xC8, 255};
        host_ = eng::RenderHost::Create(options, error_);
    }
    bool Ready() const { return host_ != nullptr; }
    const std::string& Error() const { return error_; }
    /// Draws the current frame and saves it under test-output.
    bool Save(const std::string& name) {
        host_->RenderFrame();
        auto path = std::filesystem::path(POEM_BINARY_DIR) / "test-output" / name;
        return host_->SaveScreenshot(path, error_);
    }
    eng::OffscreenRenderDevice& Device() { return static_cast<eng::OffscreenRenderDevice&>(host_->Device()); }

private:
    std::string error_;
    std::unique_ptr<eng::RenderHost> host_;
};
