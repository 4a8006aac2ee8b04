/*
 * Drives coroutines through success, failure, abandonment and the end of their owner, and checks
 * when they resume and when their frames are freed. A typical test settles a TaskSource by hand,
 * steps frames through the fixture, then reads a journal or flags that the coroutine wrote through
 * pointers into the test's locals. Settling and stepping stay separate because a routine takes up
 * a pending result during a frame, and a destroyed scene object is removed later than the call
 * that asks for it. The program-exit test needs a child process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/EngineFixture.h"

namespace {

using OwnedCoroutineTest = EngineFixture;

/// Marks when the coroutine frame that holds it is destroyed.
struct FrameGuard {
    bool* destroyed;
    // Runs when the body finishes as well as when the frame is destroyed while suspended, so tests
    // pair it with a flag or journal line written after the await.
    ~FrameGuard() { *destroyed = true; }
};

/// A component whose member tasks run on its behalf.
struct Screen : eng::Component {
    // Set this before a member task gets past its await: the tasks write through it without a null
    // check.
    std::vector<std::string>* journal = nullptr;

    // A load of 4 journals "resumed" and gives 8. If the frame is destroyed at the await, neither
    // happens, and the guard still sets the flag.
    eng::Task<int> LoadThenDouble(eng::Task<int> load, bool* frameGone) {
        FrameGuard guard{frameGone};
        int v = co_await load;
        journal->push_back("resumed");
        co_return v * 2;
    }
    eng::Task<void> WaitThenNote(double seconds, bool* frameGone) {
        FrameGuard guard{frameGone};
        co_await eng::Engine::Get().Delay(seconds);
        journal->push_back("after delay");
    }
};

/// Notes where in the frame it is.
struct Stamp : eng::Component {
    // Null keeps the component silent, so a Stamp can also serve as a plain routine owner.
    std::vector<std::string>* journal = nullptr;
    void Update() override {
        if (journal) journal->push_back("update");
    }
    void LateUpdate() override {
        if (journal) journal->push_back("late update");
    }
};

// Turns a value or a failure into one journal line. An abandoned task gives no line, because the
// coroutine is destroyed at the await and neither the next statement nor the handler runs.
eng::Routine AwaitInto(eng::Task<int> task, std::vector<std::string>* j) {
    try {
        int v = co_await task;
        j->push_back("value " + std::to_string(v));
    } catch (const std::exception& e) {
        j->push_back(std::string("failure ") + e.what());
    }
}

TEST_F(OwnedCoroutineTest, RoutineAwaitsFinishedFailedPendingAndAbandonedTasks) {
    struct Case {
        const char* name;
        // Returns the task to await, filling the optional source when the case needs one.
        std::function<eng::Task<int>(std::optional<eng::TaskSource<int>>&)> make;
        // Called between two frames, once the routine has had its chance to reach the await.
        std::function<void(std::optional<eng::TaskSource<int>>&)> settle;
        // The journal as StartRoutine returns, before a frame has run.
        std::vector<std::string> atStart;
        std::vector<std::string> atEnd;
    };
    std::vector<Case> cases = {
        {"finished", [](auto&) { return eng::FromResult(7); }, [](auto&) {}, {"value 7"}, {"value 7"}},
        {"failed",
         [](auto& src) {
             src.emplace();
             // The failure is stored before the task is handed out, so the routine meets a task
             // that has already failed.
             src->SetException(std::runtime_error("no such poem"));
             return src->GetTask();
         },
         [](auto&) {},
         {"failure no such poem"},
         {"failure no such poem"}},
        {"pending",
         [](auto& src) {
             src.emplace();
             return src->GetTask();
         },
         [](auto& src) { src->SetResult(9); },
         {},
         {"value 9"}},
        {"pending then failed",
         [](auto& src) {
             src.emplace();
             return src->GetTask();
         },
         [](auto& src) { src->SetException(std::runtime_error("timed out")); },
         {},
         {"failure timed out"}},
        {"abandoned",
         [](auto& src) {
             // Settling this case destroys the source without a result, so nothing can complete
             // the task any more and the routine has to end silently.
             src.emplace();
             return src->GetTask();
         },
         [](auto& src) { src.reset(); },
         {},
         {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* owner = eng::GameObject::New(c.name)->AddComponent<Stamp>();
        std::vector<std::string> j;
        std::optional<eng::TaskSource<int>> source;
        // Release gives up the returned connection; without it the temporary would stop the
        // routine at the end of this statement.
        engine().StartRoutine(owner, AwaitInto(c.make(source), &j)).Release();
        EXPECT_EQ(j, c.atStart);
        Frames(1);
        c.settle(source);
        // The result was set outside a frame, and this frame gives the routine its turn to take
        // it.
        Frames(1);
        EXPECT_EQ(j, c.atEnd);
        EXPECT_EQ(engine().RoutineCount(), 0u);
    }
    EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "nobody awaited")) << "the routine saw every failure";
}

TEST_F(OwnedCoroutineTest, UncaughtTaskFailureEndsTheRoutineWithALogLine) {
    auto* owner = eng::GameObject::New("O")->AddComponent<Stamp>();
    eng::TaskSource<int> source;
    bool after = false;
    // The coroutine lambda takes parameters instead of captures: parameters are kept in the
    // coroutine frame, while captures would sit in the temporary lambda object and be gone after
    // this statement.
    engine()
        .StartRoutine(owner,
                      [](eng::Task<int> t, bool* after) -> eng::Routine {
                          co_await t;
                          *after = true;
                      }(source.GetTask(), &after))
        .Release();
    // The exception comes out of the co_await in the next frame. Nothing in the body catches it,
    // so the line that sets the flag is skipped and the engine logs the text.
    source.SetException(std::runtime_error("layout is damaged"));
    Frames(1);
    EXPECT_FALSE(after);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "routine failed: layout is damaged"));
    EXPECT_EQ(engine().RoutineCount(), 0u);
}

TEST_F(OwnedCoroutineTest, LoadWaitOpenReadsAsOneRoutine) {
    auto* owner = eng::GameObject::New("O")->AddComponent<Stamp>();
    std::vector<std::string> j;
    eng::TaskSource<std::string> load;
    engine()
        .StartRoutine(owner,
                      [](eng::Task<std::string> load, std::vector<std::string>* j) -> eng::Routine {
                          std::string layout = co_await load;
                          j->push_back("loaded " + layout + " at " + std::to_string(eng::Time::FrameCount()));
                          co_await eng::WaitSeconds{0.5};
                          j->push_back("opened at " + std::to_string(eng::Time::FrameCount()));
                      }(load.GetTask(), &j))
        .Release();
    Frames(2);
    EXPECT_TRUE(j.empty());
    load.SetResult("UI/UIMainPanel");
    Frames(1);
    RunFor(0.5);
    // Two frames pass while the load is pending, so the result is taken in frame 3. The half
    // second then lasts 30 frames, which puts the opening at 3 + 30 = 33.
    EXPECT_EQ(j, (std::vector<std::string>{"loaded UI/UIMainPanel at 3", "opened at 33"}));
}

TEST_F(OwnedCoroutineTest, RoutineResumesFromATaskInTheRoutinesStepOfTheFrame) {
    auto* stamp = eng::GameObject::New("O")->AddComponent<Stamp>();
    std::vector<std::string> j;
    // The component and the routine share one journal, which makes their order within a frame
    // visible.
    stamp->journal = &j;
    eng::TaskSource<int> reply;
    engine().StartRoutine(stamp, AwaitInto(reply.GetTask(), &j)).Release();
    Frames(1);
    // Drops the lines the first frame wrote, leaving just the frame under test.
    j.clear();
    // A worker's completion arrives through the queue early in the frame; the routine goes on after Update.
    engine().Queue().Post([&] {
        j.push_back("queue");
        reply.SetResult(5);
    });
    Frames(1);
    // Setting the result inside the queue callback does not resume the routine on the spot, or
    // "value 5" would come before "update".
    EXPECT_EQ(j, (std::vector<std::string>{"queue", "update", "value 5", "late update"}));
}

TEST_F(OwnedCoroutineTest, RoutineOfADestroyedOwnerNeverResumesFromATaskOrADelay) {
    struct Case {
        const char* name;
        bool viaDelay;
    };
    for (Case c : {Case{"task", false}, Case{"delay", true}}) {
        SCOPED_TRACE(c.name);
        auto* owner = eng::GameObject::New("O")->AddComponent<Stamp>();
        eng::TaskSource<int> source;
        bool resumed = false, frameGone = false;
        eng::Task<int> awaited = source.GetTask();
        // Wraps the delay in a task that yields an int, so both cases await the same type in the
        // same routine.
        if (c.viaDelay)
            awaited = [](eng::Task<void> d) -> eng::Task<int> {
                co_await d;
                co_return 1;
            }(engine().Delay(0.2));
        engine()
            .StartRoutine(owner,
                          [](eng::Task<int> t, bool* resumed, bool* gone) -> eng::Routine {
                              FrameGuard guard{gone};
                              co_await t;
                              *resumed = true;
                          }(awaited, &resumed, &frameGone))
            .Release();
        Frames(1);
        eng::GameObject::Destroy(owner->gameObject());
        // Comes after the destroy request but before the next frame, so a result is ready while
        // the owner is on its way out. In the delay case the 0.2 seconds run out during RunFor
        // instead.
        source.SetResult(1);
        RunFor(0.5);
        EXPECT_FALSE(resumed);
        EXPECT_TRUE(frameGone);
        EXPECT_EQ(engine().RoutineCount(), 0u);
    }
}

/// A screen with a member task waiting on a load that the test completes.
class MemberTaskTest : public OwnedCoroutineTest {
protected:
    void SetUp() override {
        OwnedCoroutineTest::SetUp();
        screen = eng::GameObject::New("S")->AddComponent<Screen>();
        screen->journal = &j;
        // The task runs to its await right here: one test below sees the guard fire without having
        // stepped a frame, so the guard must already exist by then.
        task = screen->LoadThenDouble(load.GetTask(), &frameGone);
    }

    std::vector<std::string> j;
    Screen* screen = nullptr;
    eng::TaskSource<int> load;
    bool frameGone = false;
    eng::Task<int> task;
};

TEST_F(MemberTaskTest, OfADestroyedComponentIsDestroyedWithoutResuming) {
    Frames(1);
    eng::GameObject::Destroy(screen->gameObject());
    EXPECT_FALSE(frameGone) << "the frame goes at the end of the frame, with the owner";
    Frames(1);
    EXPECT_TRUE(frameGone);
    // Abandoned and done exclude each other here: the task has ended without a result, and the
    // late SetResult does not change that.
    EXPECT_TRUE(task.IsAbandoned());
    load.SetResult(4);  // arrives late: nobody is resumed
    Frames(1);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(task.IsDone());
}

TEST_F(MemberTaskTest, IsNotResumedWhenTheResultBeatsTheEndOfTheFrame) {
    eng::GameObject::Destroy(screen->gameObject());
    // The owner is only marked for destruction at this point. Offering the result frees the
    // waiting frame at once instead of resuming it, so the checks below need no frame step.
    load.SetResult(4);  // before the frame's destruction step
    EXPECT_TRUE(frameGone);
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(task.IsAbandoned());
}

TEST_F(MemberTaskTest, OfALiveComponentGoesOn) {
    bool waitGone = false;
    eng::Task<void> wait = screen->WaitThenNote(0.1, &waitGone);
    load.SetResult(4);
    // Outlasts the 0.1 second delay, so both member tasks can finish; the load gives 4 * 2 = 8.
    RunFor(0.2);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 8);
    EXPECT_TRUE(wait.IsDone());
    EXPECT_EQ(j, (std::vector<std::string>{"resumed", "after delay"}));
}

// Follows a chain across two owners: destroying the screen frees its member task, which abandons
// the task that the routine awaits, which ends the routine although its own owner is still alive.
TEST_F(OwnedCoroutineTest, AbandonedMemberTaskStopsTheRoutineThatAwaitsIt) {
    std::vector<std::string> j;
    auto* screen = eng::GameObject::New("S")->AddComponent<Screen>();
    screen->journal = &j;
    auto* other = eng::GameObject::New("Other")->AddComponent<Stamp>();
    bool waitGone = false, routineGone = false;
    bool after = false;
    engine()
        .StartRoutine(other,
                      [](eng::Task<void> t, bool* after, bool* gone) -> eng::Routine {
                          FrameGuard guard{gone};
                          co_await t;
                          *after = true;
                      }(screen->WaitThenNote(0.2, &waitGone), &after, &routineGone))
        .Release();
    Frames(1);
    eng::GameObject::Destroy(screen->gameObject());
    RunFor(0.5);
    EXPECT_TRUE(waitGone);
    EXPECT_TRUE(routineGone);
    EXPECT_FALSE(after);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(engine().RoutineCount(), 0u);
}

// The unnamed first parameter is not used in the body; it ties this free coroutine to an owner, as
// the object does for a member task. A Lifetime can be passed for it.
eng::Task<void> AwaitFor(eng::OwnerWatch, eng::Task<int> t, bool* resumed, bool* gone) {
    FrameGuard guard{gone};
    co_await t;
    *resumed = true;
}

/// Counts one step a frame until it is stopped.
eng::Routine Forever(int* steps) {
    for (;;) {
        // Counts before it waits, so the first step happens inside StartRoutine and n frames give
        // n + 1 steps.
        ++*steps;
        co_await eng::WaitFrames{1};
    }
}

TEST_F(OwnedCoroutineTest, TaskAndRoutineBoundToALifetimeEndWithIt) {
    auto lifetime = std::make_unique<eng::Lifetime>();
    eng::TaskSource<int> source;
    bool taskResumed = false, taskGone = false;
    auto task = AwaitFor(*lifetime, source.GetTask(), &taskResumed, &taskGone);
    int steps = 0;
    engine().StartRoutine(*lifetime, Forever(&steps)).Release();
    Frames(2);
    EXPECT_EQ(steps, 3);
    // Ends the owner in the middle of the test. The routine stops at 3 steps, one at the start and
    // two from the frames, and the task's frame goes without seeing a result.
    lifetime.reset();
    Frames(2);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(taskGone);
    source.SetResult(1);
    EXPECT_FALSE(taskResumed);
    EXPECT_TRUE(task.IsAbandoned());
}

TEST_F(OwnedCoroutineTest, RoutineOwnedByASceneObjectEndsWithIt) {
    auto* obj = eng::GameObject::New("Holder");
    int steps = 0;
    engine().StartRoutine(obj, Forever(&steps)).Release();
    Frames(1);
    eng::GameObject::Destroy(obj);
    Frames(2);
    // One step at the start and one in the first frame. The frame that follows the destroy request
    // adds none.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(engine().RoutineCount(), 0u);
}

TEST_F(OwnedCoroutineTest, RoutineConnectionStopsMovesAndReleases) {
    auto* owner = eng::GameObject::New("O")->AddComponent<Stamp>();
    int a = 0, b = 0, c = 0;
    eng::Connection first = engine().StartRoutine(owner, Forever(&a));
    eng::Connection second = engine().StartRoutine(owner, Forever(&b));
    EXPECT_TRUE(first.IsConnected());
    // Moving hands over the duty to stop the routine. The routine itself keeps running, as the
    // count of 2 after the next frame shows.
    eng::Connection moved = std::move(first);
    EXPECT_FALSE(first.IsConnected());
    first.Disconnect();  // a moved-from handle undoes nothing
    Frames(1);
    EXPECT_EQ(a, 2);
    { eng::Connection gone = std::move(moved); }
    second = engine().StartRoutine(owner, Forever(&c));  // replacing stops the old one
    engine().StartRoutine(owner, Forever(&c)).Release();
    Frames(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    // Two routines share this counter: each counts once at its start and once in each of two
    // frames, so 2 * 3 = 6.
    EXPECT_EQ(c, 6);
    eng::Connection finished = engine().StartRoutine(owner, []() -> eng::Routine { co_return; }());
    EXPECT_FALSE(finished.IsConnected()) << "a routine that ended at once";
}

TEST_F(OwnedCoroutineTest, StartingOnAnInactiveOrDestroyedOwnerIsRefused) {
    auto* inactive = eng::GameObject::New("I")->AddComponent<Stamp>();
    inactive->GetGameObject().SetActive(false);
    int steps = 0;
    eng::Connection refused = engine().StartRoutine(inactive, Forever(&steps));
    EXPECT_FALSE(refused.IsConnected());
    // Zero shows that the body was not entered at all, since it counts before its first wait.
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Error, "cannot start a routine on an inactive or destroyed object"));
}

TEST_F(OwnedCoroutineTest, HookAndSinkConnectionsUnregisterWhenTheyGo) {
    int runs = 0;
    {
        eng::Connection hook = engine().AddHook(eng::FramePhase::Render, [&] { ++runs; });
        Frames(1);
        EXPECT_TRUE(hook.IsConnected());
    }
    // The hook's connection went out of scope above, so this frame must not add a run.
    Frames(1);
    EXPECT_EQ(runs, 1);

    std::vector<std::string> lines;
    eng::Connection sink = eng::Log::AddSink([&](const eng::LogRecord& r) { lines.push_back(r.text); });
    eng::Log::Info("seen");
    // The registration survives the move and now ends with the new handle.
    eng::Connection kept = std::move(sink);
    eng::Log::Info("seen too");
    kept.Disconnect();
    EXPECT_FALSE(kept.IsConnected());
    eng::Log::Info("not seen");
    EXPECT_EQ(lines, (std::vector<std::string>{"seen", "seen too"}));
}

TEST_F(OwnedCoroutineTest, ConnectionsOutlivingTheirEngineUndoNothing) {
    int steps = 0;
    eng::Connection routine = engine().StartRoutine(Forever(&steps));
    eng::Connection hook = engine().AddHook(eng::FramePhase::Input, [] {});
    // Destroys the engine while both handles still exist, so Disconnect has to cope with having
    // nothing left to undo.
    engine_.reset();
    EXPECT_FALSE(routine.IsConnected());
    routine.Disconnect();
    hook.Disconnect();
    SUCCEED();
}

/// A source nobody completes, kept in a static the way the shared HTTP client keeps unanswered requests.
struct UnansweredAtExit {
    eng::TaskSource<int> source;
};

/// An owned coroutine waits on a source that only a static's destructor drops, and the program exits.
[[noreturn]] void ExitWhileAnOwnedCoroutineWaits() {
    // Both made before any owned coroutine waits, so they go after everything made later.
    static UnansweredAtExit unanswered;
    static eng::Lifetime owner;
    // Static, so the coroutine can still write through these pointers while static destructors
    // run.
    static bool resumed = false;
    static bool gone = false;
    auto waiting = AwaitFor(owner, unanswered.source.GetTask(), &resumed, &gone);
    // std::exit runs static destructors but does not unwind this function, so the local task
    // handle is not destroyed first. Code 1 would mean the task had finished instead of waiting.
    std::exit(waiting.IsDone() ? 1 : 0);
}

TEST(OwnedCoroutineExitTest, ATaskDroppedByAStaticAtExitEndsItsOwnedAwaiterCleanly) {
    // This style runs the test binary afresh for the child process instead of continuing from a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A crash in a static destructor would end the child with a signal or another code, and fail
    // the test.
    EXPECT_EXIT(ExitWhileAnOwnedCoroutineWaits(), testing::ExitedWithCode(0), "");
}

}  // namespace
