/*
 * Runs the game frame by frame: it measures time, calls the component hooks, steps routines,
 * completes timers and removes what was destroyed. Destruction is deferred: objects are flagged
 * and queued at once, but their hooks and removal wait for the end of the frame. Hooks may add,
 * stop or destroy things while a list is being walked, so the passes fix their count first, mark
 * entries instead of erasing them, and sweep afterwards. Routines and frame hooks draw ids from
 * one counter, which lets a single link object serve the connections of both.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Engines form a stack through previous_, so they must be destroyed in reverse order of creation
// for this to name a live one.
Engine* gCurrent = nullptr;

/// Runs one engine hook of a component; a failing hook is reported and the frame goes on.
template <class Fn>
void Guard(Component* c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("{0} of a component on {1} failed: {2}", hook, c->GetGameObject().GetName(), e.what());
    }
}

}  // namespace

/// The connections' way back to their engine; it goes with the engine, so late connections undo nothing.
class Engine::Links : public ConnectionTarget {
public:
    explicit Links(Engine* engine) : engine_(engine) {}
    // An id belongs to a routine or to a hook, not both, so at most one of these calls finds
    // something to undo.
    void Disconnect(uint64_t id) override {
        engine_->StopRoutine(id);
        engine_->RemoveHook(id);
    }
    bool IsConnected(uint64_t id) const override { return engine_->IsConnected(id); }

private:
    Engine* engine_;
};

Engine::Engine(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)),
      queue_(std::make_shared<MainThreadQueue>()),
      links_(std::make_shared<Links>(this)) {
    previous_ = gCurrent;
    gCurrent = this;
    startSeconds_ = lastSeconds_ = clock_->Seconds();
}

Engine::~Engine() {
    Quit();
    gCurrent = previous_;
}

Engine& Engine::Get() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

bool Engine::Exists() {
    return gCurrent != nullptr;
}

void Engine::Step() {
    double now = clock_->Seconds();
    double dt = now - lastSeconds_;
    lastSeconds_ = now;
    time_.realtimeSinceStartup = now - startSeconds_;
    RunFrame(dt);
}

void Engine::StepFrame(double dt) {
    // A manual clock is moved and then read back by Step. With another clock dt is taken as given,
    // and lastSeconds_ is brought up to date so that the next Step does not count the real time
    // before this frame as well.
    if (auto* manual = dynamic_cast<ManualClock*>(clock_.get())) {
        manual->Advance(dt);
        Step();
    } else {
        lastSeconds_ = clock_->Seconds();
        time_.realtimeSinceStartup = lastSeconds_ - startSeconds_;
        RunFrame(dt);
    }
}

void Engine::StepFrames(int n, double dt) {
    for (int i = 0; i < n; ++i) StepFrame(dt);
}

void Engine::Run(long maxFrames) {
    long frames = 0;
    while (!quitRequested_ && !quit_) {
        double frameStart = clock_->Seconds();
        Step();
        ++frames;
        if (maxFrames > 0 && frames >= maxFrames) break;
        if (clock_->IsRealTime() && targetFrameRate_ > 0) {
            // The wait is measured from the start of the frame, so the work done counts towards
            // it: at 60 fps a frame has about 16.7 ms, and one that took 10 ms sleeps about 6.7
            // ms. A late frame does not sleep.
            double wait = frameStart + 1.0 / targetFrameRate_ - clock_->Seconds();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    Quit();
}

void Engine::RunFrame(double dt) {
    if (quit_) return;
    inFrame_ = true;
    // A clock that went backwards gives 0, and a long stall is cut short: with the default limit a
    // 2 s gap counts as 1/3 s, so engine time falls behind real time.
    dt = std::clamp(dt, 0.0, time_.maxDeltaTime);
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;

    RunHooks(FramePhase::Input);
    queue_->Drain();
    StartPending();

    // Time left over from a step carries into the next frame: from an empty accumulator, a 0.05 s
    // frame with 0.02 s steps runs two and keeps 0.01 s.
    fixedAccumulator_ += dt;
    int steps = 0;
    while (fixedAccumulator_ >= time_.fixedDeltaTime && steps < 8) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
        size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i].get();
            if (c->started_ && c->IsActiveAndEnabled()) Guard(c, "FixedUpdate", [&] { c->FixedUpdate(); });
        }
        RunHooks(FramePhase::Physics);
    }
    // At the cap the backlog is dropped, or slow frames would pile up ever more steps: at the
    // defaults a 1/3 s frame is worth 16 steps, runs 8 and forgets the rest.
    if (steps == 8) fixedAccumulator_ = 0;

    {
        // Indexing with a count taken beforehand, not iterators, because an Update may add
        // components and make the vector reallocate.
        size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i].get();
            if (c->started_ && c->IsActiveAndEnabled()) Guard(c, "Update", [&] { c->Update(); });
        }
    }
    RunRoutines();
    RunTimers();
    {
        size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i].get();
            if (c->started_ && c->IsActiveAndEnabled()) Guard(c, "LateUpdate", [&] { c->LateUpdate(); });
        }
    }
    RunHooks(FramePhase::Tweens);
    EndOfFrameDestroy();
    // The flag stays set through destruction, so UnloadScene called from an OnDestroy only queues;
    // from a render hook it destroys at once.
    inFrame_ = false;
    RunHooks(FramePhase::Render);
}

void Engine::RunHooks(FramePhase phase) {
    // Hooks added during the pass wait for the next one; removed ones are skipped and dropped after it.
    ++hookPasses_;
    size_t n = hooks_.size();
    for (size_t i = 0; i < n; ++i) {
        Hook& h = *hooks_[i];
        if (h.phase != phase || h.removed) continue;
        try {
            h.fn();
        } catch (const std::exception& e) {
            Log::Error("frame hook failed: {0}", e.what());
        }
    }
    if (--hookPasses_ == 0) std::erase_if(hooks_, [](const auto& h) { return h->removed; });
}

Connection Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    uint64_t id = nextId_++;
    hooks_.push_back(std::make_unique<Hook>(Hook{id, phase, std::move(hook)}));
    return Connection(links_, id);
}

bool Engine::IsConnected(uint64_t id) const {
    for (auto& h : hooks_)
        if (h->id == id) return !h->removed;
    // A null root is a routine that has ended but whose entry has not been swept yet.
    for (auto& e : routines_)
        if (e.id == id) return e.root != nullptr;
    return false;
}

void Engine::RemoveHook(uint64_t id) {
    for (auto& h : hooks_)
        if (h->id == id) h->removed = true;
    // During a pass the hook is only marked, since it may be the one running and its function must
    // outlive the call.
    if (hookPasses_ == 0) std::erase_if(hooks_, [](const auto& h) { return h->removed; });
}

void Engine::Register(std::shared_ptr<Component> c) {
    components_.push_back(std::move(c));
}

void Engine::AddRoot(std::shared_ptr<GameObject> obj) {
    obj->parent_ = nullptr;
    roots_.push_back(std::move(obj));
}

// Hands back the owning reference taken from the parent's list or the root list, which keeps the
// object alive while it is moved. Returns null when it is in neither. parent_ is left as it was,
// for the caller to set.
std::shared_ptr<GameObject> Engine::DetachFromParent(GameObject* obj) {
    auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == obj; });
    if (it == list.end()) return nullptr;
    auto self = std::move(*it);
    list.erase(it);
    return self;
}

void Engine::Awaken(Component* c) {
    // Set before the hook runs, so that an Awake which switches its own object off and on does not
    // get a second Awake.
    c->awoken_ = true;
    Guard(c, "Awake", [&] { c->Awake(); });
    if (c->IsActiveAndEnabled()) CallEnable(c, true);
}

// enabledCalled_ pairs the hooks: OnDisable only follows an OnEnable, and a repeated request for
// the same state does nothing.
void Engine::CallEnable(Component* c, bool enable) {
    if (enable) {
        if (c->enabledCalled_) return;
        c->enabledCalled_ = true;
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
    } else {
        if (!c->enabledCalled_) return;
        c->enabledCalled_ = false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
}

// A component created after this pass, say in an Update, is started in the next frame, which is
// why the update passes test started_.
void Engine::StartPending() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i].get();
        if (!c->started_ && c->awoken_ && c->IsActiveAndEnabled()) {
            c->started_ = true;
            Guard(c, "Start", [&] { c->Start(); });
        }
    }
}

void Engine::QueueDestroy(GameObject* obj) {
    destroyQueue_.push_back(obj->SharedFromThis());
}

void Engine::QueueDestroy(Component* c) {
    componentDestroyQueue_.push_back(c->SharedFromThis());
}

// Children go before their parent. The lists are copied because a hook may change them, and
// destroyHookRun_ keeps a component that was queued both alone and with its object from getting
// OnDestroy twice. One that never awoke gets neither hook.
void Engine::RunDestroyHooks(GameObject* obj) {
    auto kids = obj->children_;
    for (auto& child : kids) RunDestroyHooks(child.get());
    auto comps = obj->components_;
    for (auto& c : comps) {
        if (c->destroyHookRun_) continue;
        c->destroyHookRun_ = true;
        if (!c->awoken_) continue;
        CallEnable(c.get(), false);
        Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
    }
}

void Engine::EndOfFrameDestroy() {
    bool any = false;
    // OnDestroy may destroy more; keep going until nothing is left.
    for (int pass = 0; pass < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++pass) {
        any = true;
        // Moved out before the hooks run, so whatever an OnDestroy destroys lands in an empty
        // queue for the next pass.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& c : comps) {
            if (!c->destroyHookRun_) {
                c->destroyHookRun_ = true;
                if (c->awoken_) {
                    CallEnable(c.get(), false);
                    Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
                }
            }
            auto& list = c->gameObject_->components_;
            std::erase_if(list, [&](auto& p) { return p == c; });
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        // The hooks of all queued objects run before any object is detached, so an OnDestroy still
        // finds its parent in place.
        for (auto& o : objs) RunDestroyHooks(o.get());
        for (auto& o : objs) DetachFromParent(o.get());
    }
    if (any) std::erase_if(components_, [](auto& c) { return c->destroyed_; });
    DestroyOrphanedTasks();
}

Connection Engine::StartRoutine(OwnerWatch owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    if (!owner.Active()) {
        Log::Error("cannot start a routine on an inactive or destroyed object");
        handle.destroy();
        return {};
    }
    uint64_t id = nextId_++;
    // A routine may start another from inside its own step; the outer one is put back afterwards
    // so that it still counts as running.
    auto previous = std::exchange(runningRoot_, handle);
    bool finished = AdvanceRoutine(handle, true);
    runningRoot_ = previous;
    // A routine that ends within its first step never enters the list, and the caller gets an
    // empty connection.
    if (finished) return {};
    routines_.push_back(RoutineEntry{id, std::move(owner), handle});
    return Connection(links_, id);
}

// The links are collected first because each lives in its parent's frame; the frames are then
// destroyed from the innermost outwards.
void Engine::DestroyChain(Routine::Handle root) {
    std::vector<Routine::Handle> chain;
    for (auto h = root; h; h = h.promise().child) chain.push_back(h);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

// Steps the innermost routine of a chain, since its parents only wait for it. Returns false when
// the chain is waiting, and true when it has ended and its frames are destroyed, after which root
// must not be used. With first set, the initial resume skips the wait test.
bool Engine::AdvanceRoutine(Routine::Handle root, bool first) {
    using Kind = Routine::promise_type::WaitKind;
    for (;;) {
        Routine::Handle parent = nullptr;
        Routine::Handle cur = root;
        while (cur.promise().kind == Kind::Child && cur.promise().child) {
            parent = cur;
            cur = cur.promise().child;
        }
        auto& p = cur.promise();
        if (!first) {
            bool ready = true;
            switch (p.kind) {
                case Kind::None:
                    break;
                case Kind::Seconds:
                    // The margin absorbs rounding in the summed frame times: ten frames of 0.1 s
                    // add up to 0.9999999999999999, which would otherwise miss a 1 s wait by a
                    // frame.
                    ready = time_.time + 1e-9 >= p.wakeTime;
                    break;
                case Kind::Frames:
                    ready = time_.frameCount >= p.wakeFrame;
                    break;
                case Kind::Until:
                    ready = !p.until || p.until();
                    break;
                case Kind::Child:
                    break;
                case Kind::Task:
                    if (!p.awaited->done && p.awaited->abandoned) {
                        DestroyChain(root);  // the task will never complete
                        return true;
                    }
                    ready = p.awaited->done;
                    break;
            }
            if (!ready) return false;
        }
        first = false;
        // The old wait is cleared before resuming, because the routine records its next one while
        // it runs.
        p.kind = Kind::None;
        p.until = nullptr;
        p.awaited = nullptr;
        cur.resume();
        // An error in a nested routine ends the whole chain; it is logged here and not passed to
        // the parents.
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                Log::Error("routine failed: {0}", e.what());
            } catch (...) {
                Log::Error("routine failed");
            }
            DestroyChain(root);
            return true;
        }
        if (cur.done()) {
            if (!parent) {
                cur.destroy();
                return true;
            }
            // Unlinked before the child is destroyed, so that the walk down the chain cannot
            // follow a dead handle.
            parent.promise().child = nullptr;
            parent.promise().kind = Kind::None;
            cur.destroy();
            continue;  // the parent goes on in the same frame
        }
        if (p.kind == Kind::Child) continue;  // a nested routine runs to its first wait now
        return false;
    }
}

void Engine::RunRoutines() {
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        auto& e = routines_[i];
        if (!e.root) continue;
        if (!e.owner.Active()) {
            DestroyChain(e.root);
            // Indexed afresh, because destructors run by DestroyChain may start routines and move
            // the vector, leaving e dangling.
            routines_[i].root = nullptr;
            continue;
        }
        Routine::Handle root = e.root;
        uint64_t id = e.id;
        runningRoot_ = root;
        bool finished = AdvanceRoutine(root, false);
        runningRoot_ = nullptr;
        // The vector may have grown; find the entry again by id.
        auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& r) { return r.id == id; });
        if (it == routines_.end()) continue;
        if (finished)
            it->root = nullptr;
        else if (it->root == nullptr)
            DestroyChain(root);  // stopped from inside its own step
    }
    std::erase_if(routines_, [](auto& r) { return r.root == nullptr; });
}

void Engine::StopRoutine(uint64_t id) {
    for (auto& e : routines_) {
        if (e.id != id || !e.root) continue;
        auto root = e.root;
        e.root = nullptr;
        // A routine stopping itself is destroyed by its runner once its step returns.
        if (root != runningRoot_) DestroyChain(root);
    }
}

void Engine::StopRoutines(const void* ownerKey) {
    if (!ownerKey) return;
    for (auto& e : routines_) {
        if (!e.root || e.owner.Key() != ownerKey) continue;
        if (e.root != runningRoot_) DestroyChain(e.root);
        e.root = nullptr;
    }
}

// A timer needs both its time and its frame to be reached. Here frame -1 is already past, so time
// alone decides; NextFrame uses minus infinity as the time, so the frame alone decides.
Task<void> Engine::Delay(double seconds) {
    Timer t{time_.time + seconds, -1, TaskSource<void>()};
    auto task = t.source.GetTask();
    timers_.push_back(std::move(t));
    return task;
}

Task<void> Engine::NextFrame() {
    Timer t{-std::numeric_limits<double>::infinity(), time_.frameCount + 1, TaskSource<void>()};
    auto task = t.source.GetTask();
    timers_.push_back(std::move(t));
    return task;
}

void Engine::RunTimers() {
    if (timers_.empty()) return;
    // Due timers leave the list before any is completed, so code that reacts by asking for a new
    // delay cannot disturb the walk.
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (time_.time + 1e-9 >= it->wakeTime && time_.frameCount >= it->wakeFrame) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& t : due) t.source.SetResult();
}

void Engine::UnloadScene() {
    auto roots = roots_;
    for (auto& r : roots)
        if (!r->persistent_) GameObject::Destroy(r.get());
    // Inside a frame the removal waits for its end; outside one it is done now.
    if (!inFrame_) EndOfFrameDestroy();
}

GameObject* Engine::Find(std::string_view path) const {
    auto slash = path.find('/');
    auto first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->destroyed_ || r->name_ != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // When several roots share the name, a miss under one goes on to the next.
        if (auto* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Quits once; later calls and frames do nothing. OnApplicationQuit runs while the scene is still
// whole, then routines and timers go, then the objects, persistent ones included.
void Engine::Quit() {
    if (quit_) return;
    quit_ = true;
    auto comps = components_;
    for (auto& c : comps)
        if (c->awoken_ && !c->destroyed_)
            Guard(c.get(), "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    for (auto& e : routines_)
        if (e.root) DestroyChain(e.root);
    routines_.clear();
    timers_.clear();
    queue_->Clear();
    auto roots = roots_;
    for (auto& r : roots) GameObject::Destroy(r.get());
    EndOfFrameDestroy();
    roots_.clear();
    components_.clear();
    // Quit may be called from a frame hook, so the hooks are marked first and freed here only if
    // no pass is under way.
    for (auto& h : hooks_) h->removed = true;
    if (hookPasses_ == 0) hooks_.clear();
    DestroyOrphanedTasks();
}

}  // namespace eng
