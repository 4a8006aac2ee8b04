#pragma once
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/ui/Key.h"
#include "engine/ui/Vec2.h"

namespace eng {

/// One input event as a source (SDL, a test) reports it. Pointer positions are screen pixels from the
/// upper-left corner, y down, as windows report them.
struct UiInputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, Text };
    Kind kind = Kind::PointerMove;
    Vec2 position;  ///< pointer events
    Vec2 wheel;     ///< wheel steps, y up = away from the user
    Key key = Key::Unknown;
    std::string text;  ///< UTF-8 typed text
};

/// The input of the UI: sources queue events at any time on the main thread; the event system takes
/// them in the next frame's input phase, in order. Keys that went down become "down this frame" for the
/// frame in which they are dispatched.
class UiInput {
public:
    void PointerDown(Vec2 screen) { Push(Make(UiInputEvent::Kind::PointerDown, screen)); }
    void PointerMove(Vec2 screen) { Push(Make(UiInputEvent::Kind::PointerMove, screen)); }
    void PointerUp(Vec2 screen) { Push(Make(UiInputEvent::Kind::PointerUp, screen)); }
    /// A press and a release at the same place.
    void Click(Vec2 screen) {
        PointerDown(screen);
        PointerUp(screen);
    }
    void Wheel(Vec2 screen, Vec2 steps) {
        UiInputEvent e = Make(UiInputEvent::Kind::Wheel, screen);
        e.wheel = steps;
        Push(std::move(e));
    }
    void KeyDown(Key key) {
        UiInputEvent e = Make(UiInputEvent::Kind::KeyDown, {});
        e.key = key;
        Push(std::move(e));
    }
    void TextInput(std::string utf8) {
        UiInputEvent e = Make(UiInputEvent::Kind::Text, {});
        e.text = std::move(utf8);
        Push(std::move(e));
    }

    /// Queues an event from the platform's input source (SDL); quit requests are not the UI's.
    void Feed(const InputEvent& e);

    /// Whether the key went down in this frame.
    bool GetKeyDown(Key key) const;
    /// Whether any key went down in this frame.
    bool AnyKeyDown() const { return !keysThisFrame_.empty(); }
    /// Last known pointer position (screen pixels, y down) and whether it is held down.
    Vec2 PointerPosition() const { return pointer_; }
    bool PointerHeld() const { return held_; }
    /// Whether a text field is being edited (a source shows the on-screen keyboard / starts text input).
    bool WantsTextInput() const { return wantsText_; }
    void SetWantsTextInput(bool on) { wantsText_ = on; }
    /// Events waiting for the next input phase.
    size_t PendingCount() const { return pending_.size(); }

    /// Takes the queued events for dispatch and makes their keys this frame's keys.
    std::vector<UiInputEvent> BeginFrame();

private:
    void Push(UiInputEvent e);
    static UiInputEvent Make(UiInputEvent::Kind kind, Vec2 pos) {
        UiInputEvent e;
        e.kind = kind;
        e.position = pos;
        return e;
    }

    std::vector<UiInputEvent> pending_;
    std::vector<Key> keysThisFrame_;
    Vec2 pointer_;
    bool held_ = false;
    bool wantsText_ = false;
};

}  // namespace eng
