#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/OffscreenRenderDevice.h"
#include "engine/render/RenderHost.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/ScreenFixture.h"

/// The game's screens drawn offscreen at 540x960 over the first scene; pictures go to <build>/test-output/.
template <class Base = ScreenFixture>
class OffscreenScreenFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        eng::RenderHostOptions options;
        options.device = "offscreen";
        options.clearColor = {0xE9, 0xDF, 0xC8, 255};
        std::string error;
        host_ = eng::RenderHost::Create(options, error);
        ASSERT_TRUE(host_) << error;
    }
    void TearDown() override {
        host_.reset();
        Base::TearDown();
    }
    eng::OffscreenRenderDevice& Device() { return static_cast<eng::OffscreenRenderDevice&>(host_->Device()); }
    /// The pixel at a place in an object's rectangle, given as fractions from its lower-left corner (output
    /// pixels, half the 1080x1920 reference).
    eng::RenderColor PixelIn(eng::GameObject* obj, float fx, float fy) {
        eng::Rect w = eng::RectTransform::Of(obj)->WorldRect();
        return Device().PixelAt(static_cast<int>(w.x + w.width * fx),
                                static_cast<int>(960 - (w.y + w.height * fy)));
    }
    /// The pixel at the centre of an object.
    eng::RenderColor CenterOf(eng::GameObject* obj) { return PixelIn(obj, 0.5f, 0.5f); }
    void Save(const char* name) {
        std::string error;
        auto path = std::filesystem::path(POEM_BINARY_DIR) / "test-output" / name;
        EXPECT_TRUE(host_->SaveScreenshot(path, error)) << error;
    }
    /// How many pixels of an object's rectangle are near a colour (a text's glyphs in its colour, a fill).
    int CountNear(eng::GameObject* obj, eng::RenderColor colour, int tolerance) {
        eng::Rect w = eng::RectTransform::Of(obj)->WorldRect();
        int n = 0;
        for (int y = static_cast<int>(960 - w.YMax()); y < static_cast<int>(960 - w.y); ++y)
            for (int x = static_cast<int>(w.x); x < static_cast<int>(w.x + w.width); ++x)
                n += Near(Device().PixelAt(x, y), colour, tolerance);
        return n;
    }
    /// The same for a text in its own colour.
    int GlyphPixels(eng::Text* text, int tolerance = 24) {
        const eng::Color& c = text->color;
        return CountNear(text->gameObject(), {c.R8(), c.G8(), c.B8(), 255}, tolerance);
    }
    static bool Near(eng::RenderColor a, eng::RenderColor b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    std::unique_ptr<eng::RenderHost> host_;
};
