#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"

namespace eng {

/// Frame time as the game reads it.
struct FrameTime {
    double deltaTime = 0;  ///< seconds the last frame took (clamped to maxDeltaTime)
    double time = 0;       ///< engine seconds since start, at the start of this frame
    double realtimeSinceStartup = 0;
    double fixedDeltaTime = 0.02;  ///< seconds per fixed step
    double maxDeltaTime = 1.0 / 3.0;
    long frameCount = 0;  ///< frames begun so far
};

/// Hook points of the frame that other engine modules (input, tweens, rendering, physics after each fixed
/// step) plug into.
enum class FramePhase { Input, Tweens, Render, Physics };

/// The runtime: owns the scene, runs the frame loop in its fixed order, keeps time, drives
/// routines and timers, and drains the main-thread queue. One engine is current at a time.
///
/// Frame order: input -> main-thread queue -> start pending components -> fixed steps -> update
/// -> routines and timers due -> late update -> tweens -> end-of-frame destruction (with the task frames
/// of owners that died) -> render.
class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<SystemClock>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine (the most recently made one still alive).
    static Engine& Get();
    static bool Exists();

    /// Runs one frame, taking the time from the clock.
    void Step();
    /// Moves a manual clock by dt and runs one frame (tests).
    void StepFrame(double dt);
    /// Runs n frames of dt each (tests).
    void StepFrames(int n, double dt);
    /// Runs frames at the target frame rate until Quit() or maxFrames (0: no limit). Then quits.
    void Run(long maxFrames = 0);
    /// Asks the loop to stop after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    /// Application quit: OnApplicationQuit on every live component, then everything is destroyed.
    void Quit();

    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int TargetFrameRate() const { return targetFrameRate_; }

    const FrameTime& GetTime() const { return time_; }
    void SetFixedDeltaTime(double dt) { time_.fixedDeltaTime = dt; }
    Clock& GetClock() { return *clock_; }
    /// The wall clock of the device.
    Clock::WallTime WallNow() const { return clock_->WallNow(); }

    /// Other threads post completions here; drained early in each frame.
    MainThreadQueue& Queue() { return *queue_; }
    /// A shared handle to the queue that workers may keep beyond the engine's life.
    std::shared_ptr<MainThreadQueue> QueueHandle() { return queue_; }

    /// Starts a routine on behalf of an owner (a component, a scene object, a Lifetime): it runs to its
    /// first wait now and stops when the owner is destroyed or deactivated. The connection stops it
    /// when it goes; Release() it to let the owner alone end the routine.
    Connection StartRoutine(OwnerWatch owner, Routine routine);
    /// Starts a routine that only Quit() or its connection ends.
    Connection StartRoutine(Routine routine) { return StartRoutine(OwnerWatch(), std::move(routine)); }
    /// Stops every routine an owner started.
    void StopRoutines(const void* ownerKey);
    size_t RoutineCount() const { return routines_.size(); }

    /// A task that completes after the given engine seconds (in the routines step of a frame).
    Task<void> Delay(double seconds);
    /// A task that completes in the next frame's routines step.
    Task<void> NextFrame();

    /// Adds a hook to a frame phase; it runs until its connection goes (or the engine does).
    Connection AddHook(FramePhase phase, std::function<void()> hook);

    /// Destroys every root that is not marked to persist (a scene change).
    void UnloadScene();
    const std::vector<std::shared_ptr<GameObject>>& Roots() const { return roots_; }
    /// A root or descendant by "/"-separated path from the roots.
    GameObject* Find(std::string_view path) const;

    /// Objects and components waiting for the end-of-frame removal.
    size_t PendingDestroyCount() const { return destroyQueue_.size() + componentDestroyQueue_.size(); }
    size_t ComponentCount() const { return components_.size(); }

private:
    friend class GameObject;
    friend class Component;

    struct RoutineEntry {
        uint64_t id;
        OwnerWatch owner;
        Routine::Handle root;
    };
    struct Timer {
        double wakeTime;
        long wakeFrame;
        TaskSource<void> source;
    };
    struct Hook {
        uint64_t id;
        FramePhase phase;
        std::function<void()> fn;
        bool removed = false;
    };

    class Links;

    void StopRoutine(uint64_t id);
    void RemoveHook(uint64_t id);
    bool IsConnected(uint64_t id) const;
    void RunFrame(double now);
    void RunHooks(FramePhase phase);
    void StartPending();
    void RunRoutines();
    void RunTimers();
    void EndOfFrameDestroy();
    bool AdvanceRoutine(Routine::Handle root, bool first);
    static void DestroyChain(Routine::Handle root);

    void Register(std::shared_ptr<Component> c);
    void AddRoot(std::shared_ptr<GameObject> obj);
    std::shared_ptr<GameObject> DetachFromParent(GameObject* obj);
    void QueueDestroy(GameObject* obj);
    void QueueDestroy(Component* c);
    void Awaken(Component* c);
    void CallEnable(Component* c, bool enable);
    void RunDestroyHooks(GameObject* obj);

    std::unique_ptr<Clock> clock_;
    std::shared_ptr<MainThreadQueue> queue_;
    FrameTime time_;
    double startSeconds_ = 0;
    double lastSeconds_ = 0;
    double fixedAccumulator_ = 0;
    int targetFrameRate_ = 60;
    bool quitRequested_ = false;
    bool quit_ = false;
    bool inFrame_ = false;
    Engine* previous_ = nullptr;

    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<std::shared_ptr<Component>> components_;  // every component, in creation order
    std::vector<std::shared_ptr<GameObject>> destroyQueue_;
    std::vector<std::shared_ptr<Component>> componentDestroyQueue_;
    std::vector<RoutineEntry> routines_;
    std::vector<Timer> timers_;
    // Owned one by one so a hook that adds another (the vector grows) keeps running from where it is.
    std::vector<std::unique_ptr<Hook>> hooks_;
    int hookPasses_ = 0;                     // hook passes under way; removals wait for them to end
    Routine::Handle runningRoot_ = nullptr;  // the routine being stepped right now
    uint64_t nextId_ = 1;                    // routines and hooks share one run of ids
    std::shared_ptr<ConnectionTarget> links_;
};

/// Shortcuts to the current engine's time.
namespace Time {
inline double DeltaTime() {
    return Engine::Get().GetTime().deltaTime;
}
inline double SinceStart() {
    return Engine::Get().GetTime().time;
}
inline long FrameCount() {
    return Engine::Get().GetTime().frameCount;
}
inline Clock::WallTime WallNow() {
    return Engine::Get().WallNow();
}
}  // namespace Time

}  // namespace eng
