#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"

namespace eng {

namespace detail {

struct Unit {};

/// What a task and whoever awaits it share, apart from the value: the outcome and the one continuation.
struct TaskStateBase {
    std::exception_ptr error;
    bool done = false;
    bool errorSeen = false;
    bool abandoned = false;  ///< the producer went away without an outcome
    std::coroutine_handle<> continuation;
    const OwnerWatch* continuationOwner = nullptr;  ///< the awaiting task's owner, when it has one
    std::vector<std::function<void()>> callbacks;

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    /// Logs a failure that nobody looked at.
    ~TaskStateBase();

    /// Runs the callbacks, then resumes whoever awaits; an awaiting task whose owner died is destroyed
    /// instead of resumed.
    void Finish();
    /// The producer went away without an outcome: whoever awaits will never resume, so its frame is
    /// destroyed (which in turn abandons the tasks up its chain; a routine awaiting it stops).
    void Abandon();
    /// Marks the failure seen and throws it.
    [[noreturn]] void Rethrow();
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};

/// The promise part that tells whose behalf a task runs on.
struct OwnedPromise {
    OwnerWatch owner;
};

/// The owner a coroutine's first parameter names, if it names one.
inline OwnerWatch OwnerOf(const Component* component) {
    return OwnerWatch(component);
}
inline OwnerWatch OwnerOf(const OwnerWatch* watch) {
    return *watch;
}
inline OwnerWatch OwnerOf(const Lifetime* lifetime) {
    return OwnerWatch(*lifetime);
}
inline OwnerWatch OwnerOf(const void*) {
    return {};
}

/// Task frames of an owner, suspended right now.
struct SuspendedTask {
    std::coroutine_handle<> frame;
    const OwnerWatch* owner;
};
std::vector<SuspendedTask>& SuspendedTasks();
void ForgetSuspended(std::coroutine_handle<> frame);

}  // namespace detail

/// Destroys, without resuming, every suspended task frame whose owner has died; returns how many. The
/// engine calls it at the end of each frame's destruction step.
size_t DestroyOrphanedTasks();

/// An asynchronous step that runs on the main thread. It starts at once when called (like an async
/// method), and `co_await` resumes the caller when it completes. Failures travel as exceptions.
/// A task that is a member of a component runs on that component's behalf (so does a free function whose
/// first parameter is a component, an OwnerWatch or a Lifetime): once the owner is destroyed it never
/// resumes; its frame is destroyed at the end of that frame or when what it awaits completes, whichever comes
/// first, and the task is abandoned.
template <class T = void>
class Task {
public:
    using Value = std::conditional_t<std::is_void_v<T>, detail::Unit, T>;
    using State = detail::TaskState<Value>;
    struct promise_type;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ && state_->done; }
    bool IsFailed() const { return state_ && state_->done && state_->error; }
    /// The producer went away without an outcome; the task will never complete.
    bool IsAbandoned() const { return state_ && state_->abandoned; }
    /// The result of a completed task; rethrows its failure.
    decltype(auto) Result() const {
        if (!IsDone()) throw std::logic_error("task is not done");
        if (state_->error) state_->Rethrow();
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

    /// Resumes the awaiting coroutine with the value or the failure; unlinks itself when that coroutine's
    /// frame is destroyed while it waits.
    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> state) : state_(std::move(state)) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        ~Awaiter() {
            if (!frame_) return;
            if (state_->continuation == frame_) {
                state_->continuation = nullptr;
                state_->continuationOwner = nullptr;
            }
            if (bound_) detail::ForgetSuspended(frame_);
        }

        bool await_ready() const noexcept { return !state_ || state_->done; }
        template <class P>
        bool await_suspend(std::coroutine_handle<P> h) noexcept {
            if (state_->abandoned) {
                h.destroy();  // never to resume; nothing of this awaiter is touched after
                return true;
            }
            frame_ = h;
            state_->continuation = h;
            if constexpr (std::is_base_of_v<detail::OwnedPromise, P>) {
                const OwnerWatch& owner = h.promise().owner;
                if (owner.Bound()) {
                    bound_ = true;
                    state_->continuationOwner = &owner;
                    detail::SuspendedTasks().push_back({h, &owner});
                }
            }
            return true;
        }
        decltype(auto) await_resume() {
            frame_ = nullptr;
            if (!state_) throw std::logic_error("awaiting an empty task");
            if (state_->error) state_->Rethrow();
            if constexpr (!std::is_void_v<T>) return std::move(*state_->value);
        }

    private:
        std::shared_ptr<State> state_;
        std::coroutine_handle<> frame_;
        bool bound_ = false;
    };

    Awaiter operator co_await() const noexcept { return Awaiter(state_); }

    struct PromiseBase : detail::OwnedPromise {
        std::shared_ptr<State> state = std::make_shared<State>();

        PromiseBase() = default;
        /// Sees the coroutine's first parameter (the object, for a member function): a component, an
        /// OwnerWatch or a Lifetime makes it the task's owner.
        template <class First, class... Rest>
        explicit PromiseBase(First& first, Rest&...) : OwnedPromise{detail::OwnerOf(std::addressof(first))} {}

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
        using PromiseBase::PromiseBase;
        void return_void() { this->state->value.emplace(); }
    };
    struct ValuePromise : PromiseBase {
        using PromiseBase::PromiseBase;
        template <class U>
        void return_value(U&& v) {
            this->state->value.emplace(std::forward<U>(v));
        }
    };
    using PromiseFor = std::conditional_t<std::is_void_v<T>, VoidPromise, ValuePromise>;
    struct promise_type : PromiseFor {
        using PromiseFor::PromiseFor;
    };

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
