#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Engine.h"

/// Runs frames until `done` holds (asset loads finish on worker threads); false after about two seconds.
inline bool PumpUntil(eng::Engine& engine, const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
        if (done()) return true;
        engine.StepFrame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

/// Runs frames until `done` holds, pausing 2 ms between frames for the workers; false after `seconds` of
/// real time.
inline bool PumpFor(eng::Engine& engine, const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        engine.StepFrame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
