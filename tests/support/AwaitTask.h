#pragma once
#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"

/// Steps the engine (fixed frames) until the task completes or the real-time limit passes; for
/// tests that wait on a worker thread (HTTP). Returns whether it completed.
template <class T>
bool StepUntilDone(eng::Engine& engine, const eng::Task<T>& task, double limitSeconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!task.IsDone()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.StepFrame(1.0 / 60.0);
        if (!task.IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

/// The result of a task after stepping the engine until it completes (fails the test on time-out).
template <class T>
T AwaitResult(eng::Engine& engine, const eng::Task<T>& task, double limitSeconds = 10) {
    if (!StepUntilDone(engine, task, limitSeconds)) throw std::runtime_error("task did not complete in time");
    return task.Result();
}
