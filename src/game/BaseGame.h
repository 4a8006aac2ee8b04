#pragma once
#include <string>

#include "data/backend/ServerUrls.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// Common base of the mode controllers; names the two server addresses that start-up learns from the
/// server information (kept in `ServerUrls`, where the REST client below the game layer reads them).
class BaseGame : public eng::Component {
public:
    /// Base address of the rank service (empty until start-up sets it).
    static inline std::string& RankServerUrl = ServerUrls::Rank;
    /// WebSocket address of the match server (empty until start-up sets it).
    static inline std::string& MatchServerUrl = ServerUrls::Match;

    /// A new scene object "GameCtrl" carrying a fresh controller T; the caller keeps it as T's Inst.
    template <class T>
    static T* CreateGame() {
        auto* obj = eng::GameObject::New("GameCtrl");
        return obj->AddComponent<T>();
    }
};
