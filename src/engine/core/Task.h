#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"

namespace eng {

namespace detail {

struct Unit {};

/// What a task and whoever awaits it share: the outcome and the one continuation.
template <class T>
struct TaskState {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    bool errorSeen = false;
    std::coroutine_handle<> continuation;
    std::vector<std::function<void()>> callbacks;

    ~TaskState() {
        if (error && !errorSeen) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Error("task failed and nobody awaited it: {0}", e.what());
            } catch (...) {
                Log::Error("task failed and nobody awaited it");
            }
        }
    }

    void Finish() {
        done = true;
        auto callbacksNow = std::move(callbacks);
        for (auto& cb : callbacksNow) cb();
        if (auto c = std::exchange(continuation, nullptr)) c.resume();
    }

    /// The producer went away without an outcome: whoever awaits will never resume, so its frame
    /// is destroyed (which in turn abandons the tasks up its chain).
    void Abandon() {
        if (done) return;
        if (auto c = std::exchange(continuation, nullptr)) c.destroy();
    }
};

}  // namespace detail

/// An asynchronous step that runs on the main thread. It starts at once when called (like an async
/// method), and `co_await` resumes the caller when it completes. Failures travel as exceptions.
template <class T = void>
class Task {
    using Value = std::conditional_t<std::is_void_v<T>, detail::Unit, T>;
    using State = detail::TaskState<Value>;

public:
    struct promise_type;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ && state_->done; }
    bool IsFailed() const { return state_ && state_->done && state_->error; }
    /// The result of a completed task; rethrows its failure.
    decltype(auto) Result() const {
        if (!IsDone()) throw std::logic_error("task is not done");
        if (state_->error) {
            state_->errorSeen = true;
            std::rethrow_exception(state_->error);
        }
        if constexpr (!std::is_void_v<T>) return (*state_->value);
    }
    /// Calls back on completion (at once when already done).
    void Then(std::function<void()> callback) const {
        if (!state_) return;
        if (state_->done)
            callback();
        else
            state_->callbacks.push_back(std::move(callback));
    }
    /// Marks a failure as seen, so a fire-and-forget task that failed is not reported again.
    void Observe() const {
        if (state_) state_->errorSeen = true;
    }

    auto operator co_await() const noexcept {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return !state || state->done; }
            void await_suspend(std::coroutine_handle<> h) noexcept { state->continuation = h; }
            decltype(auto) await_resume() {
                if (!state) throw std::logic_error("awaiting an empty task");
                if (state->error) {
                    state->errorSeen = true;
                    std::rethrow_exception(state->error);
                }
                if constexpr (!std::is_void_v<T>) return std::move(*state->value);
            }
        };
        return Awaiter{state_};
    }

    struct PromiseBase {
        std::shared_ptr<State> state = std::make_shared<State>();
        Task get_return_object() { return Task(state); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    auto s = h.promise().state;
                    h.promise().finished = true;
                    h.destroy();
                    s->Finish();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void unhandled_exception() { state->error = std::current_exception(); }
        bool finished = false;
        ~PromiseBase() {
            if (!finished) state->Abandon();
        }
    };

    struct VoidPromise : PromiseBase {
        void return_void() { this->state->value.emplace(); }
    };
    struct ValuePromise : PromiseBase {
        template <class U>
        void return_value(U&& v) {
            this->state->value.emplace(std::forward<U>(v));
        }
    };
    struct promise_type : std::conditional_t<std::is_void_v<T>, VoidPromise, ValuePromise> {};

    /// The state, for completion sources.
    const std::shared_ptr<State>& StateRef() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

/// The producing side of a task that is completed by a callback (an HTTP reply, a timer).
/// Complete it on the main thread; from a worker, post the completion to the main-thread queue.
/// Dropping the last copy without completing abandons whoever awaits.
template <class T = void>
class TaskSource {
    using Value = std::conditional_t<std::is_void_v<T>, detail::Unit, T>;
    using State = detail::TaskState<Value>;

    struct Holder {
        std::shared_ptr<State> state = std::make_shared<State>();
        ~Holder() { state->Abandon(); }
    };

public:
    TaskSource() : holder_(std::make_shared<Holder>()) {}

    Task<T> GetTask() const { return Task<T>(holder_->state); }
    bool IsDone() const { return holder_->state->done; }

    template <class U = T>
    void SetResult(U&& value) requires(!std::is_void_v<T>) {
        auto& s = holder_->state;
        if (s->done) return;
        s->value.emplace(std::forward<U>(value));
        s->Finish();
    }
    void SetResult() requires(std::is_void_v<T>) {
        auto& s = holder_->state;
        if (s->done) return;
        s->value.emplace();
        s->Finish();
    }
    void SetError(std::exception_ptr error) {
        auto& s = holder_->state;
        if (s->done) return;
        s->error = error;
        s->Finish();
    }
    template <class E>
    void SetException(E e) {
        SetError(std::make_exception_ptr(std::move(e)));
    }

private:
    std::shared_ptr<Holder> holder_;
};

/// A task that is already complete.
template <class T>
Task<T> FromResult(T value) {
    TaskSource<T> src;
    src.SetResult(std::move(value));
    return src.GetTask();
}

inline Task<void> CompletedTask() {
    TaskSource<void> src;
    src.SetResult();
    return src.GetTask();
}

}  // namespace eng
