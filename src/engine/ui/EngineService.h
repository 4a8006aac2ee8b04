#pragma once
#include <memory>
#include <vector>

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
        if (T* live = Find()) return *live;
        auto made = std::make_shared<T>();
        Slots().push_back({&engine, made});
        engine.AddHook(T::kPhase, [made] { made->RunPhase(); }).Release();
        return *made;
    }
    /// The instance when one exists for the current engine, else nullptr (nothing is made).
    static T* Find() {
        if (!Engine::Exists()) return nullptr;
        Engine* engine = &Engine::Get();
        auto& slots = Slots();
        std::erase_if(slots, [](const Slot& s) { return s.instance.expired(); });
        for (auto& s : slots)
            if (s.engine == engine)
                if (auto live = s.instance.lock()) return live.get();
        return nullptr;
    }

private:
    struct Slot {
        Engine* engine = nullptr;  // non-owning: compared only, never dereferenced
        std::weak_ptr<T> instance;
    };
    static std::vector<Slot>& Slots() {
        static std::vector<Slot> slots;
        return slots;
    }
};

}  // namespace eng
