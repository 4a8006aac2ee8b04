#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/Vec2.h"

namespace eng {

/// The UI of the running engine: the screen size the canvases cover, the input queue, and the event
/// system that dispatches it in the frame's input phase. One per engine, made on first use.
class UiSystem {
public:
    static constexpr FramePhase kPhase = FramePhase::Input;

    /// The UI of the current engine.
    static UiSystem& Get();
    /// Installs the layout builder for Assets::InstantiateAsync.
    UiSystem();

    /// Screen size in pixels (1080x1920 until a renderer or test sets it).
    Vec2 ScreenSize() const { return screen_; }
    void SetScreenSize(Vec2 size) { screen_ = size; }
    UiInput& Input() { return input_; }
    EventSystem& Events() { return events_; }

    /// The input phase: dispatches the queued input.
    void RunPhase() { events_.Process(input_); }

private:
    Vec2 screen_{1080, 1920};
    UiInput input_;
    EventSystem events_;
};

}  // namespace eng
