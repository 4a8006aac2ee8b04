/*
 * Turns SDL events into a queue of InputEvents with one pointer, driven by either the left mouse
 * button or a single finger. Poll feeds SDL's queue through Handle, which filters each event,
 * converts its position and passes the result to Push; TakeEvents then empties the queue. A press
 * by mouse or finger locks the other out until it is released, so `finger_` and `mouseHeld_` are
 * never both set. SetViewport has to supply the sizes before positions come out in real output
 * pixels.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

namespace eng {
namespace {

// Keys whose auto-repeat a text field wants; every other key counts once per press.
bool RepeatsWhenHeld(SDL_Keycode key) {
    // These keys edit or move the caret without producing typed text, so a held key reaches a text
    // field only through its repeats.
    return key == SDLK_BACKSPACE || key == SDLK_DELETE || key == SDLK_LEFT || key == SDLK_RIGHT;
}

InputEvent Event(InputEvent::Kind kind, RenderPoint at = {}) {
    InputEvent e;
    e.kind = kind;
    e.x = at.x;
    e.y = at.y;
    return e;
}

}  // namespace

void SdlInput::SetViewport(RenderSize window, RenderSize output) {
    // A size with a zero or negative side is ignored and the last good one stays, so FromWindow
    // never divides by zero; both sizes start at 1 x 1.
    if (window.width > 0 && window.height > 0) window_ = window;
    if (output.width > 0 && output.height > 0) output_ = output;
}

RenderPoint SdlInput::FromWindow(float x, float y) const {
    // With a window of 800 x 600 units and an output of 1600 x 1200 pixels, (100, 50) becomes
    // (200, 100).
    return {x * static_cast<float>(output_.width) / static_cast<float>(window_.width),
            y * static_cast<float>(output_.height) / static_cast<float>(window_.height)};
}

RenderPoint SdlInput::FromTouch(float x, float y) const {
    // SDL gives touches as fractions of the window, so only the output size matters: (0.5, 0.25)
    // on 1600 x 1200 is (800, 300).
    return {x * static_cast<float>(output_.width), y * static_cast<float>(output_.height)};
}

void SdlInput::Push(InputEvent event) {
    // Moves between two other events collapse into the last one; the pointer path is not needed.
    if (event.kind == InputEvent::Kind::PointerMove && !events_.empty() &&
        events_.back().kind == InputEvent::Kind::PointerMove) {
        // Move, move, up is queued as move, up, with the second move's position. A button event in
        // between stops the merge, so presses keep their place in the order.
        events_.back() = std::move(event);
        return;
    }
    events_.push_back(std::move(event));
}

bool SdlInput::Handle(const SDL_Event& e) {
    using Kind = InputEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events; the mouse copies SDL makes of them are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_)
                return false;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Drops a second press without a release and a release whose press was not accepted,
            // so downs and ups from the mouse alternate.
            if (down == mouseHeld_) return false;
            mouseHeld_ = down;
            held_ = down;
            last_ = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            Push(Event(down ? Kind::PointerDown : Kind::PointerUp, last_));
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) return false;
            // Motion counts with no button held too, which keeps `last_` current for hovering and
            // for the wheel.
            last_ = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            Push(Event(Kind::PointerMove, last_));
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            // A flipped direction means the platform has inverted the values; the sign turns them
            // back, so a flipped 1.5 becomes -1.5.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // The wheel event is placed at the last known pointer position, whether mouse or
            // finger set it.
            InputEvent w = Event(Kind::Wheel, last_);
            w.wheelX = e.wheel.preciseX * sign;
            w.wheelY = e.wheel.preciseY * sign;
            Push(std::move(w));
            return true;
        }
        case SDL_FINGERDOWN:
            if (finger_ || mouseHeld_) return false;  // one pointer: later fingers are ignored
            finger_ = e.tfinger.fingerId;
            held_ = true;
            last_ = FromTouch(e.tfinger.x, e.tfinger.y);
            Push(Event(Kind::PointerDown, last_));
            return true;
        case SDL_FINGERMOTION:
            // Only the finger that went down first may move or release the pointer. When it lifts,
            // another finger still on the screen does not take over; it has to go down again.
            if (!finger_ || *finger_ != e.tfinger.fingerId) return false;
            last_ = FromTouch(e.tfinger.x, e.tfinger.y);
            Push(Event(Kind::PointerMove, last_));
            return true;
        case SDL_FINGERUP:
            if (!finger_ || *finger_ != e.tfinger.fingerId) return false;
            finger_.reset();
            held_ = false;
            last_ = FromTouch(e.tfinger.x, e.tfinger.y);
            Push(Event(Kind::PointerUp, last_));
            return true;
        case SDL_KEYDOWN: {
            if (e.key.repeat && !RepeatsWhenHeld(e.key.keysym.sym)) return false;
            InputEvent k = Event(Kind::KeyDown);
            k.key = e.key.keysym.sym;
            Push(std::move(k));
            return true;
        }
        case SDL_TEXTINPUT: {
            InputEvent t = Event(Kind::Text);
            // Copied into the event's own string, because the SDL event is gone by the time the
            // queue is read.
            t.text = e.text.text;
            Push(std::move(t));
            return true;
        }
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // The flag stays set after the queued Quit event has been taken, so QuitRequested
            // works for callers that do not read the events.
            quit_ = true;
            Push(Event(Kind::Quit));
            return true;
        default:
            return false;
    }
}

void SdlInput::Poll() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

std::vector<InputEvent> SdlInput::TakeEvents() {
    std::vector<InputEvent> out;
    // The swap leaves `events_` empty, so a later move starts a new entry and cannot merge into
    // one already handed out.
    out.swap(events_);
    return out;
}

}  // namespace eng
