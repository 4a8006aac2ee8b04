/*
 * Queues UI events and, once per batch, folds them into the key and pointer state that can be
 * polled. Feed goes through the same per-kind methods as direct callers, so both share one order
 * in pending_. The polled keys and pointer stay as they were until BeginFrame runs.
 */
#include "engine/ui/UiInput.h"

#include <algorithm>

namespace eng {

void UiInput::Push(UiInputEvent e) {
    pending_.push_back(std::move(e));
}

void UiInput::Feed(const InputEvent& e) {
    Vec2 pos{e.x, e.y};
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
            PointerDown(pos);
            break;
        case InputEvent::Kind::PointerMove:
            PointerMove(pos);
            break;
        case InputEvent::Kind::PointerUp:
            PointerUp(pos);
            break;
        case InputEvent::Kind::Wheel:
            Wheel(pos, {e.wheelX, e.wheelY});
            break;
        case InputEvent::Kind::KeyDown:
            KeyDown(static_cast<Key>(e.key));
            break;
        case InputEvent::Kind::Text:
            TextInput(e.text);
            break;
        case InputEvent::Kind::Quit:
            break;
    }
}

bool UiInput::GetKeyDown(Key key) const {
    return std::find(keysThisFrame_.begin(), keysThisFrame_.end(), key) != keysThisFrame_.end();
}

std::vector<UiInputEvent> UiInput::BeginFrame() {
    auto events = std::move(pending_);
    // A moved-from vector is valid but not guaranteed empty, so the clear is what ensures that no
    // event is delivered twice.
    pending_.clear();
    keysThisFrame_.clear();
    for (auto& e : events) {
        switch (e.kind) {
            case UiInputEvent::Kind::KeyDown:
                keysThisFrame_.push_back(e.key);
                break;
            case UiInputEvent::Kind::PointerDown:
                // Only the state after the whole batch remains: a Click queues down and up
                // together, so PointerHeld() is already false when the events are returned.
                held_ = true;
                pointer_ = e.position;
                break;
            case UiInputEvent::Kind::PointerUp:
                held_ = false;
                pointer_ = e.position;
                break;
            case UiInputEvent::Kind::PointerMove:
                pointer_ = e.position;
                break;
            default:
                break;
        }
    }
    return events;
}

}  // namespace eng
