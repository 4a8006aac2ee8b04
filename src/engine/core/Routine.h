#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Task.h"

namespace eng {

/// Suspends a routine for a number of seconds of engine time.
struct WaitSeconds {
    double seconds;
};
/// Suspends a routine for a number of frames (1: resume next frame).
struct WaitFrames {
    int frames = 1;
};
/// Suspends a routine until a condition holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> condition;
};

/// A routine: a coroutine driven by the frame loop that waits seconds, frames, a condition, a nested
/// routine or a task between steps. Start it with Engine::StartRoutine(owner, ...); it stops, its frame
/// destroyed and never resumed, when its owner is destroyed or deactivated. `co_await task` gives the
/// task's value or throws its failure; the routine goes on in the routines step of the frame in which the
/// task completed (at once when it already has), and stops when the task is abandoned.
class Routine {
public:
    struct promise_type {
        enum class WaitKind { None, Seconds, Frames, Until, Child, Task };
        WaitKind kind = WaitKind::None;
        double wakeTime = 0;
        long wakeFrame = 0;
        std::function<bool()> until;
        std::coroutine_handle<promise_type> child;       // a nested routine run to completion
        std::shared_ptr<detail::TaskStateBase> awaited;  // the task waited for
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitFrames w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(Routine&& nested);
        template <class T>
        auto await_transform(const Task<T>& task);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    ~Routine() { Reset(); }

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, nullptr); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

template <class T>
auto Routine::promise_type::await_transform(const Task<T>& task) {
    struct Awaiter {
        promise_type& promise;
        std::shared_ptr<typename Task<T>::State> state;
        bool await_ready() const noexcept { return !state || state->done; }
        void await_suspend(std::coroutine_handle<>) noexcept {
            promise.kind = WaitKind::Task;
            promise.awaited = state;
        }
        decltype(auto) await_resume() {
            if (!state) throw std::logic_error("awaiting an empty task");
            if (state->error) state->Rethrow();
            if constexpr (!std::is_void_v<T>) return std::move(*state->value);
        }
    };
    return Awaiter{*this, task.StateRef()};
}

}  // namespace eng
