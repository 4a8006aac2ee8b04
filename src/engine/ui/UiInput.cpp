#include "engine/ui/UiInput.h"

#include <algorithm>

namespace eng {

void UiInput::Push(UiInputEvent e) { pending_.push_back(std::move(e)); }

bool UiInput::GetKeyDown(Key key) const {
    return std::find(keysThisFrame_.begin(), keysThisFrame_.end(), key) != keysThisFrame_.end();
}

std::vector<UiInputEvent> UiInput::BeginFrame() {
    auto events = std::move(pending_);
    pending_.clear();
    keysThisFrame_.clear();
    for (auto& e : events) {
        switch (e.kind) {
            case UiInputEvent::Kind::KeyDown: keysThisFrame_.push_back(e.key); break;
            case UiInputEvent::Kind::PointerDown: held_ = true; pointer_ = e.position; break;
            case UiInputEvent::Kind::PointerUp: held_ = false; pointer_ = e.position; break;
            case UiInputEvent::Kind::PointerMove: pointer_ = e.position; break;
            default: break;
        }
    }
    return events;
}

}  // namespace eng
