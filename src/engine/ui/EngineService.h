#pragma once
#include <memory>

#include "engine/core/Engine.h"

namespace eng {

/// One instance of T per running engine, made on first use and plugged into T::kPhase of the frame.
/// The frame hook owns the instance, so it goes away with the engine that runs it: a new engine (a new
/// test) gets a fresh one and nothing outlives the scene it serves.
template <class T>
class EngineService {
public:
    /// The instance for the current engine.
    static T& Get() {
        Engine& engine = Engine::Get();
        auto& slot = Slot();
        if (auto live = slot.instance.lock(); live && slot.engine == &engine) return *live;
        auto made = std::make_shared<T>();
        slot.engine = &engine;
        slot.instance = made;
        engine.AddHook(T::kPhase, [made] { made->RunPhase(); });
        return *made;
    }
    /// The instance when one exists for the current engine, else nullptr (nothing is made).
    static T* Find() {
        if (!Engine::Exists()) return nullptr;
        auto& slot = Slot();
        auto live = slot.instance.lock();
        return live && slot.engine == &Engine::Get() ? live.get() : nullptr;
    }

private:
    struct State {
        Engine* engine = nullptr;  // non-owning: compared only, never dereferenced
        std::weak_ptr<T> instance;
    };
    static State& Slot() {
        static State state;
        return state;
    }
};

}  // namespace eng
