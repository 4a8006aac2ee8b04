#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/OffscreenRenderDevice.h"
#include "engine/render/RenderHost.h"

/// An offscreen 540x960 drawing of the scene for screen tests; pictures go to <build>/test-output/.
class OffscreenPictures {
public:
    OffscreenPictures() {
        eng::RenderHostOptions options;
        options.device = "offscreen";
        options.clearColor = {0xE9, 0xDF, 0xC8, 255};
        std::string error;
        host_ = eng::RenderHost::Create(options, error);
        EXPECT_TRUE(host_) << error;
    }
    explicit operator bool() const { return host_ != nullptr; }
    /// Draws the current frame.
    void Render() { host_->RenderFrame(); }
    /// Draws the current frame and writes it as test-output/<name>.
    void Save(const std::string& name) {
        Render();
        std::string error;
        auto path = std::filesystem::path(POEM_BINARY_DIR) / "test-output" / name;
        EXPECT_TRUE(host_->SaveScreenshot(path, error)) << error;
    }
    eng::OffscreenRenderDevice& Device() { return static_cast<eng::OffscreenRenderDevice&>(host_->Device()); }

private:
    std::unique_ptr<eng::RenderHost> host_;
};
