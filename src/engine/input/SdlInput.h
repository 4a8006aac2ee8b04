#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Pixels.h"
#include "engine/input/InputEvent.h"

union SDL_Event;

namespace eng {

/// Translates SDL's events into the game's input: the left mouse button and the first finger on the
/// screen become one pointer (touches mapped from the window's 0..1 range, mouse positions from window
/// units, both to output pixels so high-DPI screens agree with the renderer), wheels, keys that went
/// down (repeats only for the editing keys) and typed text.
class SdlInput {
public:
    /// The window's size in its own units and the drawing surface's size in pixels.
    void SetViewport(RenderSize window, RenderSize output);
    /// Translates one event; false when it means nothing to the game.
    bool Handle(const SDL_Event& event);
    /// Takes every event waiting in SDL's queue (needs SDL's event subsystem started).
    void Poll();
    /// The events translated since the last call, in order.
    std::vector<InputEvent> TakeEvents();
    /// Whether the platform asked the game to quit.
    bool QuitRequested() const { return quit_; }
    /// Whether a pointer (mouse button or finger) is held down.
    bool PointerHeld() const { return held_; }

private:
    void Push(InputEvent event);
    RenderPoint FromWindow(float x, float y) const;
    RenderPoint FromTouch(float x, float y) const;

    RenderSize window_{1, 1};
    RenderSize output_{1, 1};
    std::vector<InputEvent> events_;
    std::optional<int64_t> finger_;  // the finger that acts as the pointer
    bool mouseHeld_ = false;
    bool held_ = false;
    RenderPoint last_;
    bool quit_ = false;
};

}  // namespace eng
