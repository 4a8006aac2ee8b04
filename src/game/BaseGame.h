#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// Common base of the mode controllers; keeps the two server addresses that start-up learns from the
/// server information. Header-only so the REST and match clients below the game layer can read them.
class BaseGame : public eng::Component {
public:
    /// Base address of the rank service (empty until start-up sets it).
    static inline std::string RankServerUrl;
    /// WebSocket address of the match server (empty until start-up sets it).
    static inline std::string MatchServerUrl;

    /// A new scene object "GameCtrl" carrying a fresh controller T; the caller keeps it as T's Inst.
    template <class T>
    static T* CreateGame() {
        auto* obj = eng::GameObject::New("GameCtrl");
        return obj->AddComponent<T>();
    }
};
