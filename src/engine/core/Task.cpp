#include "engine/core/Task.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {
namespace detail {

TaskStateBase::~TaskStateBase() {
    if (!error || errorSeen) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("task failed and nobody awaited it: {0}", e.what());
    } catch (...) {
        Log::Error("task failed and nobody awaited it");
    }
}

void TaskStateBase::Finish() {
    done = true;
    // Moved out so that the loop owns its list; done is already set, so a Then made inside a
    // callback runs at once.
    auto callbacksNow = std::move(callbacks);
    for (auto& cb : callbacksNow) cb();
    auto c = std::exchange(continuation, nullptr);
    const OwnerWatch* owner = std::exchange(continuationOwner, nullptr);
    if (!c) return;
    if (owner) {
        ForgetSuspended(c);
        if (!owner->Alive()) {
            c.destroy();
            return;
        }
    }
    c.resume();
}

void TaskStateBase::Abandon() {
    // A producer may call this after finishing, as TaskSource's holder does; it then changes
    // nothing.
    if (done || abandoned) return;
    abandoned = true;
    auto c = std::exchange(continuation, nullptr);
    if (std::exchange(continuationOwner, nullptr)) ForgetSuspended(c);
    if (c) c.destroy();
}

void TaskStateBase::Rethrow() {
    errorSeen = true;
    std::rethrow_exception(error);
}

std::vector<SuspendedTask>& SuspendedTasks() {
    // Never destroyed: statics that go at exit (the shared HTTP client with its unanswered requests) still
    // abandon tasks then, and their owned awaiters leave this list whatever was made first.
    static auto* suspended = new std::vector<SuspendedTask>();
    return *suspended;
}

void ForgetSuspended(std::coroutine_handle<> frame) {
    auto& list = SuspendedTasks();
    auto it =
        std::find_if(list.begin(), list.end(), [&](const SuspendedTask& s) { return s.frame == frame; });
    if (it != list.end()) list.erase(it);
}

}  // namespace detail

size_t DestroyOrphanedTasks() {
    auto& list = detail::SuspendedTasks();
    // Handles are copied first, because destroying a frame can erase other entries and break a
    // loop over the list.
    std::vector<std::coroutine_handle<>> orphaned;
    for (auto& s : list)
        if (!s.owner->Alive()) orphaned.push_back(s.frame);
    size_t destroyed = 0;
    for (auto frame : orphaned) {
        // An earlier one's destruction may have taken this one with it.
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.frame == frame; });
        if (it == list.end()) continue;
        list.erase(it);
        frame.destroy();
        ++destroyed;
    }
    return destroyed;
}

}  // namespace eng
