/*
 * Opens a window and gives the shared SDL drawing code a renderer for it, accelerated if possible
 * and software otherwise. SDL counts the starts of its video subsystem, so each successful
 * StartVideo is paired with one SDL_QuitSubSystem: on a failed creation, at the end of the display
 * probe or in the destructor. While the device lives, an event watch sets pictureLost_ when the
 * window's contents may no longer be on show.
 */
#include "engine/render/WindowRenderDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace eng {

namespace {

// A variable set to an empty string counts as not set.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// SDL falls back to video drivers that show nothing when no display answers.
bool ShowsNothing(const char* driver) {
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "evdev") == 0;
}

// Starts SDL's video; false with a reason when it fails or only a driver that shows nothing came up
// (unless SDL_VIDEODRIVER asked for it by name).
bool StartVideo(std::string& error) {
    // On failure nothing stays started, so callers quit the subsystem only after a true result.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    if (!EnvSet("SDL_VIDEODRIVER") && ShowsNothing(SDL_GetCurrentVideoDriver())) {
        error = "no display: only SDL's invisible video driver started";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

}  // namespace

// Starts video for real and stops it again, because a set variable alone does not prove that a
// display answers. With none of the three variables set it returns false without touching SDL.
bool WindowRenderDevice::DisplayAvailable() {
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY") && !EnvSet("SDL_VIDEODRIVER")) return false;
    std::string error;
    if (!StartVideo(error)) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<WindowRenderDevice> WindowRenderDevice::Create(const RenderDeviceOptions& options,
                                                               std::string& error) {
    if (!StartVideo(error)) return nullptr;
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    // From here each failure undoes the earlier steps in reverse order, after SDL's error text has
    // been copied.
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<WindowRenderDevice>(new WindowRenderDevice(window, renderer));
}

WindowRenderDevice::WindowRenderDevice(SDL_Window* window, SDL_Renderer* renderer)
    : SdlRenderDevice(renderer), window_(window) {
    SDL_AddEventWatch(&WindowRenderDevice::WatchWindow, this);
}

// SDL calls this as events are added to its queue, so it works whoever polls them. The return
// value of a watch is ignored.
int WindowRenderDevice::WatchWindow(void* self, SDL_Event* event) {
    auto* device = static_cast<WindowRenderDevice*>(self);
    // The id check keeps events of other windows from forcing a redraw here.
    if (event->type == SDL_WINDOWEVENT && event->window.windowID == SDL_GetWindowID(device->window_)) {
        switch (event->window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                device->pictureLost_ = true;  // the next frame is drawn even if nothing in it changed
                break;
            default:
                break;
        }
    } else if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
        device->pictureLost_ = true;
    }
    return 0;
}

WindowRenderDevice::~WindowRenderDevice() {
    // The watch goes first, so no event reaches a device being torn down. The renderer must go
    // before the window it draws into.
    SDL_DelEventWatch(&WindowRenderDevice::WatchWindow, this);
    DestroyRenderer();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Measured in window units, which can be fewer than the pixels of OutputSize on a high-DPI
// display.
RenderSize WindowRenderDevice::WindowSize() const {
    RenderSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

}  // namespace eng
