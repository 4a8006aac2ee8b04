#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Connection.h"
#include "engine/input/SdlInput.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/UiRenderer.h"

namespace eng {

class Engine;
class FontLibrary;
class GlyphMetrics;
class TextMeasurer;
class TextRunCache;

/// How the game is shown.
struct RenderHostOptions {
    std::string device = "window";  ///< "window", "offscreen" or "null"
    int width = 540;                ///< window size, or the offscreen picture's size in pixels
    int height = 960;
    RenderColor clearColor{0, 0, 0, 255};
};

/// Shows the running engine's UI: owns the render device, the font, the text-run cache and the UI
/// renderer, feeds SDL's input to the UI in the frame's input phase and draws the UI in the render
/// phase. With a device that makes pixels, the UI measures text with the game's font. Made after the
/// engine and before the UI is first used, so its input reaches the UI in the same frame.
class RenderHost {
public:
    /// Plugs into the current engine; nothing and a reason when the device cannot be made. A missing
    /// font is logged and the UI is then drawn without text.
    static std::unique_ptr<RenderHost> Create(const RenderHostOptions& options, std::string& error);
    ~RenderHost();
    RenderHost(const RenderHost&) = delete;
    RenderHost& operator=(const RenderHost&) = delete;

    RenderDevice& Device() { return *device_; }
    UiRenderer& Renderer() { return *renderer_; }
    /// Cached text runs; null without a font or on the null device.
    TextRunCache* Text() { return text_.get(); }
    SdlInput& Input() { return input_; }

    /// Draws the UI as one frame (the render phase does this every frame).
    void RenderFrame();
    /// Draws a frame and writes it as a PNG file; false and a reason on failure.
    bool SaveScreenshot(const std::filesystem::path& path, std::string& error);
    /// Writes a screenshot in the render phase of the given frame (counted from 1) and then quits the
    /// engine when quitAfter is set; the outcome is kept for ScreenshotResult.
    void RequestScreenshot(std::filesystem::path path, long frame, bool quitAfter);
    /// Whether the requested screenshot was written, and the reason when it was not.
    bool ScreenshotWritten() const { return screenshotWritten_; }
    const std::string& ScreenshotError() const { return screenshotError_; }

private:
    RenderHost() = default;
    void InputPhase();
    void RenderPhase();
    void DrawFrame();

    Connection inputHook_;
    Connection renderHook_;
    bool eventsStarted_ = false;
    bool textInput_ = false;
    RenderColor clear_;
    std::unique_ptr<RenderDevice> device_;
    std::shared_ptr<FontLibrary> fonts_;
    std::unique_ptr<GlyphMetrics> metrics_;  // the measurer reads from it
    std::unique_ptr<TextRunCache> text_;
    std::unique_ptr<UiRenderer> renderer_;
    std::shared_ptr<const TextMeasurer> measurer_;
    SdlInput input_;
    std::filesystem::path screenshotPath_;
    long screenshotFrame_ = 0;
    bool quitAfterScreenshot_ = false;
    bool screenshotWritten_ = false;
    std::string screenshotError_;
};

}  // namespace eng
