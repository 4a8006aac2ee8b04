/*
 * Pins down the order in which the engine calls component hooks, frame phases, queued work and
 * routines, and how objects are activated, moved and destroyed. Probe components write each hook
 * into a journal; a test clears it, steps frames and compares the entries. Destruction has two
 * steps: references go empty at once, while OnDisable, OnDestroy and removal wait for the end of a
 * frame or for shutdown. Hooks that run inside a call, such as Awake in AddComponent, are checked
 * before any frame is stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "support/EngineFixture.h"

namespace {

// Records the hooks it sees, in order, into a shared journal.
struct Probe : eng::Component {
    explicit Probe(std::vector<std::string>* journal, std::string tag = "p")
        : journal(journal), tag(std::move(tag)) {}
    // Borrowed, and written to by every hook without a null check, so it must stay valid until
    // OnDestroy has run.
    std::vector<std::string>* journal;
    std::string tag;
    void Awake() override { journal->push_back(tag + ".Awake"); }
    void OnEnable() override { journal->push_back(tag + ".OnEnable"); }
    void OnDisable() override { journal->push_back(tag + ".OnDisable"); }
    void Start() override { journal->push_back(tag + ".Start"); }
    void Update() override { journal->push_back(tag + ".Update"); }
    void LateUpdate() override { journal->push_back(tag + ".LateUpdate"); }
    void FixedUpdate() override { journal->push_back(tag + ".FixedUpdate"); }
    void OnDestroy() override { journal->push_back(tag + ".OnDestroy"); }
    void OnApplicationQuit() override { journal->push_back(tag + ".OnApplicationQuit"); }
};

// The journal outlives the engine, which still calls hooks while it shuts down.
class EngineTest : public EngineFixture {
protected:
    std::vector<std::string> j;
};

TEST_F(EngineTest, AwakeRunsInsideAddComponentAndStartBeforeFirstUpdate) {
    auto* obj = eng::GameObject::New("A");
    obj->AddComponent<Probe>(&j);
    // Both hooks have run by the time AddComponent returns, while Start waits for the first frame.
    EXPECT_EQ(j, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    j.clear();
    engine().SetFixedDeltaTime(1.0);  // no fixed step in a 1/60 s frame
    Frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(EngineTest, FrameOrderPutsQueueAndRoutinesInTheirPlaces) {
    auto* obj = eng::GameObject::New("A");
    auto* probe = obj->AddComponent<Probe>(&j);
    engine().SetFixedDeltaTime(kFrame * 0.99);  // exactly one fixed step per frame
    Frames(1);
    // Drops the entries of the first frame, which include Awake and Start, so that only one steady
    // frame is compared.
    j.clear();
    engine().Queue().Post([&] { j.push_back("queue"); });
    // The journal is passed as a parameter and not captured. Parameters are copied into the
    // coroutine's own frame, while captures live in the lambda object, which is gone once this
    // statement ends and before the routine resumes.
    engine()
        .StartRoutine(probe,
                      [](std::vector<std::string>* j) -> eng::Routine {
                          co_await eng::WaitFrames{1};
                          j->push_back("routine");
                      }(&j))
        .Release();
    // The hooks are added in a different order from the one they run in, so the expected order can
    // only come from their phases.
    eng::Connection tweenHook = engine().AddHook(eng::FramePhase::Tweens, [&] { j.push_back("tweens"); });
    eng::Connection renderHook = engine().AddHook(eng::FramePhase::Render, [&] { j.push_back("render"); });
    eng::Connection inputHook = engine().AddHook(eng::FramePhase::Input, [&] { j.push_back("input"); });
    Frames(1);
    // Posted work runs after input and before the fixed step. A routine waiting for one frame
    // resumes between Update and LateUpdate.
    EXPECT_EQ(j, (std::vector<std::string>{"input", "queue", "p.FixedUpdate", "p.Update", "routine",
                                           "p.LateUpdate", "tweens", "render"}));
}

TEST_F(EngineTest, DestroyedObjectIsNoneAtOnceAndRemovedAtFrameEnd) {
    auto* parent = eng::GameObject::New("Parent");
    auto* child = eng::GameObject::New("Child", parent);
    auto* probe = child->AddComponent<Probe>(&j, "c");
    eng::Ref<eng::GameObject> parentRef(parent);
    eng::Ref<Probe> probeRef(probe);
    Frames(1);
    j.clear();

    eng::GameObject::Destroy(parent);
    // Destroying the parent empties references to the child's component as well, not just to the
    // parent itself.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(probeRef);
    // The raw pointer can still be used here, because the component is not removed until the frame
    // ends.
    EXPECT_FALSE(probe->IsAlive());
    EXPECT_EQ(engine().Find("Parent"), nullptr);
    EXPECT_TRUE(j.empty()) << "OnDestroy waits for the end of the frame";

    Frames(1);
    // The frame after Destroy brings no Update: the probe sees only its two closing hooks.
    EXPECT_EQ(j, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(parentRef.Get(), nullptr);
    EXPECT_EQ(engine().Roots().size(), 0u);
}

TEST_F(EngineTest, ObjectDestroyedDuringUpdateGetsNoMoreHooks) {
    struct Killer : eng::Component {
        eng::Ref<eng::GameObject> victim;
        void Update() override { eng::GameObject::Destroy(victim.Get()); }
    };
    auto* killer = eng::GameObject::New("Killer")->AddComponent<Killer>();
    auto* victim = eng::GameObject::New("Victim");
    victim->AddComponent<Probe>(&j, "v");
    // Set after both objects exist and before the first frame, since the killer's Update uses it
    // at once.
    killer->victim = victim;
    Frames(1);
    // The victim updates after the killer in creation order, but it is already dead.
    EXPECT_EQ(std::count(j.begin(), j.end(), "v.Update"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "v.LateUpdate"), 0);
    // The kill and the removal fall in the same frame, so OnDestroy is already the last entry.
    EXPECT_EQ(j.back(), "v.OnDestroy");
}

TEST_F(EngineTest, InactiveObjectsDeferAwakeAndSkipUpdates) {
    auto* parent = eng::GameObject::New("P");
    parent->SetActive(false);
    auto* child = eng::GameObject::New("C", parent);
    child->AddComponent<Probe>(&j);
    EXPECT_FALSE(child->ActiveInHierarchy());
    Frames(2);
    // The child was never switched off itself; the inactive parent is enough to hold back even
    // Awake.
    EXPECT_TRUE(j.empty());
    parent->SetActive(true);
    // SetActive runs the delayed Awake and OnEnable before it returns.
    EXPECT_EQ(j, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    Frames(1);
    // Entries 0 and 1 are Awake and OnEnable from the activation, so index 2 is the first hook of
    // the frame.
    EXPECT_EQ(j[2], "p.Start");
    j.clear();
    parent->SetActive(false);
    EXPECT_EQ(j, (std::vector<std::string>{"p.OnDisable"}));
}

TEST_F(EngineTest, PersistentRootsSurviveSceneUnload) {
    auto* keep = eng::GameObject::New("Keep");
    eng::GameObject::New("Child", keep);
    eng::GameObject::DontDestroyOnLoad(keep);
    auto* drop = eng::GameObject::New("Drop");
    eng::Ref<eng::GameObject> dropRef(drop);
    // Unloading acts at once, with no frame needed. Keep was marked persistent, and its child
    // survives with it.
    engine().UnloadScene();
    EXPECT_FALSE(dropRef);
    ASSERT_NE(engine().Find("Keep/Child"), nullptr);
    EXPECT_TRUE(engine().Find("Keep")->IsPersistent());
}

TEST_F(EngineTest, ReparentingRefusesCyclesAndUpdatesActivity) {
    auto* a = eng::GameObject::New("A");
    auto* b = eng::GameObject::New("B", a);
    // An object may become neither its own parent nor a child of its descendant. Both calls are
    // refused, so A stays a root.
    b->SetParent(b);
    a->SetParent(b);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "descendant"));
    auto* off = eng::GameObject::New("Off");
    off->SetActive(false);
    // B's own active flag is untouched, but below an inactive parent it counts as inactive right
    // away, and its path becomes Off/B.
    b->SetParent(off);
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_EQ(engine().Find("Off/B"), b);
}

TEST_F(EngineTest, FailingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : eng::Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created before the probe and so updated first, which means the probe's Update shows that the
    // pass went on after the exception.
    eng::GameObject::New("T")->AddComponent<Thrower>();
    eng::GameObject::New("P")->AddComponent<Probe>(&j);
    Frames(1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "boom"));
    EXPECT_NE(std::find(j.begin(), j.end(), "p.Update"), j.end());
}

TEST_F(EngineTest, TimeFollowsTheInjectedClock) {
    Frames(3);
    EXPECT_EQ(engine().GetTime().frameCount, 3);
    EXPECT_NEAR(engine().GetTime().time, 3 * kFrame, 1e-9);
    EXPECT_NEAR(engine().GetTime().deltaTime, kFrame, 1e-9);
    auto wall = engine().WallNow();
    engine().StepFrame(2.0);  // a long stall: delta is clamped, the wall clock is not
    // Compared with maxDeltaTime and not a fixed number, so the limit can change without touching
    // this test.
    EXPECT_NEAR(engine().GetTime().deltaTime, engine().GetTime().maxDeltaTime, 1e-9);
    EXPECT_NEAR(std::chrono::duration<double>(engine().WallNow() - wall).count(), 2.0, 1e-6);
}

TEST_F(EngineTest, HooksChangedDuringAPassTakeEffectFromTheNextOne) {
    int late = 0, added = 0;
    // Declared ahead of the hooks because the first lambda captures all three by reference. They
    // are filled in before the frame runs it.
    eng::Connection lateHook, selfHook, addedHook;
    selfHook = engine().AddHook(eng::FramePhase::Tweens, [&] {
        j.push_back("self");
        selfHook.Disconnect();  // removing itself while it runs
        lateHook.Disconnect();  // a later hook of this pass is skipped
        addedHook = engine().AddHook(eng::FramePhase::Tweens, [&] { ++added; });
    });
    lateHook = engine().AddHook(eng::FramePhase::Tweens, [&] { ++late; });
    Frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"self"}));
    EXPECT_EQ(late, 0);
    EXPECT_EQ(added, 0) << "a hook added during the pass waits for the next one";
    // Both disconnected hooks stay silent in this second pass, and the one added during the first
    // runs once.
    Frames(1);
    EXPECT_EQ(j.size(), 1u);
    EXPECT_EQ(added, 1);
}

TEST_F(EngineTest, QuitCallsApplicationQuitThenDestroys) {
    eng::GameObject::New("A")->AddComponent<Probe>(&j);
    Frames(1);
    j.clear();
    engine().Quit();
    // Quit does all of this before it returns. Objects hear OnApplicationQuit while still enabled,
    // and are then disabled and destroyed.
    EXPECT_EQ(j, (std::vector<std::string>{"p.OnApplicationQuit", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(EngineTest, RunStopsAfterMaxFrames) {
    // Run returns by itself after the fifth frame, and the time can still be read afterwards.
    engine().Run(5);
    EXPECT_EQ(engine().GetTime().frameCount, 5);
    EXPECT_TRUE(engine().Roots().empty());
}

}  // namespace
