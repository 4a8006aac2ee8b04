#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/services/VeyAD.h"

/// Takes the ad component's place: keeps each request's callback so a test decides how the video ends.
class ScriptedAd : public VeyAD {
public:
    static ScriptedAd* Install() {
        auto* obj = eng::GameObject::New("VeyAD");
        eng::GameObject::DontDestroyOnLoad(obj);
        auto* ad = obj->AddComponent<ScriptedAd>();
        _inst = ad;
        return ad;
    }
    /// Ends the oldest pending video: watched to the end or not.
    void Finish(bool completed) {
        if (pending.empty()) return;
        auto callback = std::move(pending.front());
        pending.erase(pending.begin());
        if (callback) callback(completed);
    }
    std::vector<RewardCallback> pending;

protected:
    void DoShowRewardedAd(RewardCallback callback) override { pending.push_back(std::move(callback)); }
};
