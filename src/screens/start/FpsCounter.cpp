/*
 * Averages over at least interval seconds and divides by the time really elapsed: 31 frames in
 * 0.51 s show 61 FPS.
 */
#include "screens/start/FpsCounter.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void FpsCounter::Update() {
    elapsed_ += static_cast<float>(eng::Engine::Get().GetTime().deltaTime);
    ++frames_;
    if (elapsed_ < interval) return;
    if (auto* text = mText.Get()) text->text = eng::Log::Format("{0} FPS", std::lround(frames_ / elapsed_));
    elapsed_ = 0;
    frames_ = 0;
}
