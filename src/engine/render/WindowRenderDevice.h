#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "engine/render/SdlRenderDevice.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

/// An SDL window (resizable, high-DPI aware) with a hardware renderer when one is there and SDL's
/// software renderer otherwise.
class WindowRenderDevice : public SdlRenderDevice {
public:
    /// Opens the window; nothing and a reason when there is no display or no renderer.
    static std::unique_ptr<WindowRenderDevice> Create(const RenderDeviceOptions& options, std::string& error);
    /// Whether a window can be shown here: DISPLAY or WAYLAND_DISPLAY is set and SDL's video starts with a
    /// driver that shows windows (or SDL_VIDEODRIVER names one).
    static bool DisplayAvailable();
    ~WindowRenderDevice() override;

    std::string_view Name() const override { return "window"; }
    RenderSize WindowSize() const override;
    SDL_Window* Window() const { return window_; }

protected:
    bool TakePictureLost() override { return pictureLost_.exchange(false); }

private:
    WindowRenderDevice(SDL_Window* window, SDL_Renderer* renderer);
    static int WatchWindow(void* self, SDL_Event* event);
    SDL_Window* window_;
    std::atomic<bool> pictureLost_{false};  // the window was uncovered, resized or restored
};

}  // namespace eng
