/*
 * Joins a render device, text drawing and SDL input to the running engine's frame. Create makes
 * the device first, then the font objects that depend on it, then the UI renderer, and last adds
 * one hook for the input phase and one for the render phase. The input phase refreshes sizes,
 * polls SDL and hands events to the UI; the render phase draws, saves a requested screenshot and
 * only then ends the frame. The destructor cuts the hooks first and then frees users before what
 * they use.
 */
#include "engine/render/RenderHost.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FontTextMeasurer.h"
#include "engine/render/GlyphMetrics.h"
#include "engine/render/TextRunCache.h"
#include "engine/ui/UiSystem.h"

namespace eng {

std::unique_ptr<RenderHost> RenderHost::Create(const RenderHostOptions& options, std::string& error) {
    RenderDeviceOptions deviceOptions;
    deviceOptions.width = options.width;
    deviceOptions.height = options.height;
    auto device = RenderDevice::Create(options.device, deviceOptions, error);
    if (!device) return nullptr;

    std::unique_ptr<RenderHost> host(new RenderHost());
    host->device_ = std::move(device);
    host->clear_ = options.clearColor;
    // Events need no display; tests push synthetic ones into SDL's queue.
    host->eventsStarted_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    // A device without pixels skips the font, so text_ stays null and layouts keep the measurer
    // already in place.
    if (host->device_->ProducesPixels()) {
        std::string fontError;
        auto fonts = FontLibrary::OpenConfigured(fontError);
        if (fonts) {
            host->fonts_ = std::move(fonts);
            host->text_ = std::make_unique<TextRunCache>(*host->device_, *host->fonts_);
            host->metrics_ = std::make_unique<GlyphMetrics>(*host->fonts_);
            host->measurer_ = std::make_shared<FontTextMeasurer>(*host->metrics_);
            TextMeasurer::SetCurrent(host->measurer_);
        } else {
            Log::Error("Texts are not drawn: {0}", fontError);
        }
    }
    // The renderer is given a plain pointer to the run cache, null without a font, so the
    // destructor drops the renderer before the cache.
    host->renderer_ = std::make_unique<UiRenderer>(*host->device_, host->text_.get());
    // SDL starts with text input on; it is switched on only while an input field edits.
    if (host->device_->Name() == "window") SDL_StopTextInput();

    Engine& engine = Engine::Get();
    // The hooks capture this plain pointer; moving the unique_ptr out to the caller does not
    // change the object's address.
    RenderHost* self = host.get();
    // Added before the UI's own input hook is made, so this frame's events are dispatched this frame.
    host->inputHook_ = engine.AddHook(FramePhase::Input, [self] { self->InputPhase(); });
    host->renderHook_ = engine.AddHook(FramePhase::Render, [self] { self->RenderPhase(); });
    RenderSize out = host->device_->OutputSize();
    UiSystem::Get().SetScreenSize({static_cast<float>(out.width), static_cast<float>(out.height)});
    host->input_.SetViewport(host->device_->WindowSize(), out);
    return host;
}

RenderHost::~RenderHost() {
    inputHook_.Disconnect();
    renderHook_.Disconnect();
    if (textInput_) SDL_StopTextInput();
    // Layouts go back to the default metrics unless someone else replaced ours meanwhile.
    if (measurer_ && &TextMeasurer::Current() == measurer_.get()) TextMeasurer::SetCurrent(nullptr);
    // The measurer reads from the metrics, and cached runs hold textures of the device, so each
    // goes before what it relies on. The font library is a member not reset here and outlives them
    // all.
    measurer_.reset();
    metrics_.reset();
    renderer_.reset();
    text_.reset();
    device_.reset();
    if (eventsStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void RenderHost::InputPhase() {
    RenderSize out = device_->OutputSize();
    input_.SetViewport(device_->WindowSize(), out);
    UiSystem& ui = UiSystem::Get();
    ui.SetScreenSize({static_cast<float>(out.width), static_cast<float>(out.height)});
    // SDL is called only when the UI's wish differs from the last state set.
    if (device_->Name() == "window" && ui.Input().WantsTextInput() != textInput_) {
        textInput_ = ui.Input().WantsTextInput();
        if (textInput_)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    input_.Poll();
    for (const auto& e : input_.TakeEvents()) {
        if (e.kind == InputEvent::Kind::Quit)
            Engine::Get().RequestQuit();
        else
            ui.Input().Feed(e);
    }
}

// Leaves the frame open so a caller can still read its pixels; each caller must follow with
// EndFrame.
void RenderHost::DrawFrame() {
    device_->BeginFrame(clear_);
    renderer_->DrawScene();
}

void RenderHost::RenderFrame() {
    DrawFrame();
    device_->EndFrame();
}

void RenderHost::RenderPhase() {
    DrawFrame();
    // A written file or a kept error text ends the request. Since the test is >=, a request for
    // frame 10 made during frame 25 is still served at the next render phase.
    if (!screenshotPath_.empty() && !screenshotWritten_ && screenshotError_.empty() &&
        Engine::Get().GetTime().frameCount >= screenshotFrame_) {
        std::string error;
        if (device_->SaveScreenshot(screenshotPath_, error))
            screenshotWritten_ = true;
        else
            screenshotError_ = error;
        // Quits after a failed save too, so an unattended run does not hang on.
        if (quitAfterScreenshot_) Engine::Get().RequestQuit();
    }
    device_->EndFrame();
}

bool RenderHost::SaveScreenshot(const std::filesystem::path& path, std::string& error) {
    DrawFrame();
    bool ok = device_->SaveScreenshot(path, error);
    device_->EndFrame();
    return ok;
}

void RenderHost::RequestScreenshot(std::filesystem::path path, long frame, bool quitAfter) {
    screenshotPath_ = std::move(path);
    screenshotFrame_ = frame;
    quitAfterScreenshot_ = quitAfter;
    screenshotWritten_ = false;
    screenshotError_.clear();
}

}  // namespace eng
