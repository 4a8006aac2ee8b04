/*
 * Steps a label through its strings: Update gathers frame time and advances the index, and Show
 * turns that index into a string.
 */
#include "framework/ui/LoadingDot.h"

#include "engine/core/Engine.h"

void LoadingDot::Start() {
    Show();
}

void LoadingDot::Update() {
    ticker += static_cast<float>(eng::Engine::Get().GetTime().deltaTime);
    if (ticker > interval) {
        ticker = 0;
        ++index;
        Show();
    }
}

void LoadingDot::Show() {
    auto* label = mText.Get();
    if (!label || text.empty()) return;
    auto count = static_cast<long long>(text.size());
    // The second modulo keeps a negative index in range: -1 with 3 strings gives 2.
    label->SetText(text[static_cast<size_t>(((index % count) + count) % count)]);
}
