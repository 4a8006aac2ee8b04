/*
 * Covers how the engine schedules routines: when one starts, what its waits mean in frames and
 * seconds, and what ends it. Tests hand a coroutine to StartRoutine, step frames through the
 * fixture and compare counters or a journal. Starting runs the body to its first wait within the
 * call; later steps come with the frames, and a finished, stopped or failed routine drops out of
 * RoutineCount.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/EngineFixture.h"

namespace {

using RoutineTest = EngineFixture;

struct Owner : eng::Component {};

eng::Routine Counter(int* steps, double seconds) {
    for (;;) {
        ++*steps;
        co_await eng::WaitSeconds{seconds};
    }
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenBySeconds) {
    auto* owner = eng::GameObject::New("O")->AddComponent<Owner>();
    int steps = 0;
    engine().StartRoutine(owner, Counter(&steps, 0.5)).Release();
    EXPECT_EQ(steps, 1);
    RunFor(0.45);
    EXPECT_EQ(steps, 1);
    RunFor(0.1);
    // 0.45 s + 0.1 s passes the 0.5 s wait once; a third step would need a full second.
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, WaitFramesAndWaitUntil) {
    auto* owner = eng::GameObject::New("O")->AddComponent<Owner>();
    std::vector<long> frames;
    bool open = false;
    engine()
        .StartRoutine(owner,
                      [](std::vector<long>* f, bool* open) -> eng::Routine {
                          co_await eng::WaitFrames{3};
                          f->push_back(eng::Time::FrameCount());
                          co_await eng::WaitUntil{[open] { return *open; }};
                          f->push_back(eng::Time::FrameCount());
                      }(&frames, &open))
        .Release();
    Frames(5);
    ASSERT_EQ(frames.size(), 1u);
    // Started at frame 0, a wait of 3 frames resumes in frame 3. The condition is polled from then
    // on; it turns true after frame 5, so frame 6 is the first to see it.
    EXPECT_EQ(frames[0], 3);
    open = true;
    Frames(1);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], 6);
    EXPECT_EQ(engine().RoutineCount(), 0u);
}

TEST_F(RoutineTest, StopsWhenItsOwnerIsDestroyedOrDeactivated) {
    auto* a = eng::GameObject::New("A")->AddComponent<Owner>();
    auto* b = eng::GameObject::New("B")->AddComponent<Owner>();
    int stepsA = 0, stepsB = 0;
    engine().StartRoutine(a, Counter(&stepsA, 0.0)).Release();
    engine().StartRoutine(b, Counter(&stepsB, 0.0)).Release();
    Frames(2);
    // A wait of 0 seconds still gives way until the next frame: 1 step at the start + 2 frames =
    // 3.
    EXPECT_EQ(stepsA, 3);
    eng::GameObject::Destroy(&a->GetGameObject());
    b->GetGameObject().SetActive(false);
    Frames(3);
    EXPECT_EQ(stepsA, 3);
    EXPECT_EQ(stepsB, 3);
    // Deactivation ends a routine instead of pausing it, so b's entry is gone as well.
    EXPECT_EQ(engine().RoutineCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutineRunsToCompletionBeforeTheParentGoesOn) {
    auto* owner = eng::GameObject::New("O")->AddComponent<Owner>();
    std::vector<std::string> j;
    auto inner = [](std::vector<std::string>* j) -> eng::Routine {
        j->push_back("inner start");
        co_await eng::WaitFrames{2};
        j->push_back("inner end");
    };
    engine()
        .StartRoutine(owner,
                      [](std::vector<std::string>* j, auto inner) -> eng::Routine {
                          j->push_back("outer start");
                          co_await inner(j);
                          j->push_back("outer end");
                      }(&j, inner))
        .Release();
    EXPECT_EQ(j, (std::vector<std::string>{"outer start", "inner start"}));
    // Two frames are enough for both last lines: the parent goes on in the same frame in which the
    // inner routine ends.
    Frames(2);
    EXPECT_EQ(j, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(RoutineTest, StopRoutineFromInsideItself) {
    auto* owner = eng::GameObject::New("O")->AddComponent<Owner>();
    int steps = 0;
    // Declared ahead of the start so that the routine can be given its address. The body waits a
    // frame before using it, and by then the assignment is done.
    eng::Connection self;
    self = engine().StartRoutine(owner, [](int* steps, eng::Connection* self) -> eng::Routine {
        for (;;) {
            co_await eng::WaitFrames{1};
            ++*steps;
            if (*steps == 2) self->Disconnect();
        }
    }(&steps, &self));
    Frames(5);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(engine().RoutineCount(), 0u);
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndDropped) {
    auto* owner = eng::GameObject::New("O")->AddComponent<Owner>();
    engine()
        .StartRoutine(owner,
                      []() -> eng::Routine {
                          co_await eng::WaitFrames{1};
                          throw std::runtime_error("routine broke");
                      }())
        .Release();
    Frames(2);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "routine broke"));
    EXPECT_EQ(engine().RoutineCount(), 0u);
}

}  // namespace
