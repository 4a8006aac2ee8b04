/*
 * Tests tasks on their own: how they complete, resume, fail and get dropped. A task starts when
 * its function is called and runs to the first unfinished co_await; frames stepped by the fixture
 * drain the engine queue and finish delays, after which waiting coroutines continue. Results and
 * failures pass to the awaiting task, while a failure that nobody awaits goes to the log.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "support/EngineFixture.h"

namespace {

using TaskTest = EngineFixture;

eng::Task<int> WorkerAnswer(std::thread::id* resumedOn) {
    eng::TaskSource<int> source;
    auto task = source.GetTask();
    auto queue = eng::Engine::Get().QueueHandle();
    // The worker gets its own copies of the source and the queue handle; a copied source completes
    // the same task. join makes sure the completion is already queued when the coroutine suspends,
    // yet it takes effect once a frame drains the queue.
    std::thread([source, queue] { queue->Post([source]() mutable { source.SetResult(42); }); }).join();
    int v = co_await task;
    *resumedOn = std::this_thread::get_id();
    co_return v + 1;
}

TEST_F(TaskTest, ResumesOnTheMainThreadAfterAWorkerPosts) {
    std::thread::id resumedOn;
    auto task = WorkerAnswer(&resumedOn);
    EXPECT_FALSE(task.IsDone()) << "nothing completes before the queue is drained";
    Frames(1);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 43);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(TaskTest, DelayAndNextFrameCompleteInTheRoutineStep) {
    std::vector<std::string> j;
    auto flow = [](std::vector<std::string>* j) -> eng::Task<void> {
        co_await eng::Engine::Get().NextFrame();
        j->push_back("next frame");
        co_await eng::Engine::Get().Delay(0.5);
        j->push_back("half a second");
    }(&j);
    EXPECT_TRUE(j.empty());
    Frames(1);
    EXPECT_EQ(j.size(), 1u);
    RunFor(0.4);
    EXPECT_EQ(j.size(), 1u);
    RunFor(0.2);
    EXPECT_EQ(j.size(), 2u);
    EXPECT_TRUE(flow.IsDone());
}

TEST_F(TaskTest, FailuresTravelToTheAwaiter) {
    auto failing = []() -> eng::Task<int> {
        co_await eng::Engine::Get().NextFrame();
        throw std::runtime_error("no reply");
    };
    std::string caught;
    auto outer = [](auto failing, std::string* caught) -> eng::Task<void> {
        try {
            co_await failing();
        } catch (const std::exception& e) {
            *caught = e.what();
        }
    }(failing, &caught);
    Frames(1);
    EXPECT_EQ(caught, "no reply");
    EXPECT_TRUE(outer.IsDone());
    EXPECT_FALSE(outer.IsFailed());
}

TEST_F(TaskTest, DroppedSourceDestroysTheWaitingChainWithoutResuming) {
    bool resumed = false;
    struct Guard {
        bool* destroyed;
        ~Guard() { *destroyed = true; }
    };
    // Declared outside the block because the guard writes to it when the frame is freed at the
    // block's end.
    bool destroyed = false;
    {
        eng::TaskSource<int> source;
        auto waiter = [](eng::Task<int> t, bool* resumed, bool* destroyed) -> eng::Task<void> {
            Guard g{destroyed};
            co_await t;
            *resumed = true;
        }(source.GetTask(), &resumed, &destroyed);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(destroyed) << "the suspended frame is freed, not leaked";
}

TEST_F(TaskTest, UnobservedFailureIsReported) {
    {
        auto t = []() -> eng::Task<void> {
            throw std::runtime_error("lost failure");
            // Not reached, but its presence makes the lambda a coroutine; without it the throw
            // would leave the call directly instead of being stored in the task.
            co_return;
        }();
    }
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "lost failure"));
}

TEST_F(TaskTest, CompletedTasksAreReadyAtOnce) {
    auto t = [](eng::Task<int> ready) -> eng::Task<int> {
        // co_await binds tighter than the product: (co_await ready) * 2 = 21 * 2 = 42.
        co_return co_await ready * 2;
    }(eng::FromResult(21));
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), 42);
}

}  // namespace
