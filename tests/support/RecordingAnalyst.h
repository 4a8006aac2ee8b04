#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/services/VeyAnalyst.h"

/// Takes the analytics component's place and records every tracked name, optionally into a list shared with
/// other records so a test can read their order.
class RecordingAnalyst : public VeyAnalyst {
public:
    static RecordingAnalyst* Install(std::vector<std::string>* order = nullptr) {
        auto* obj = eng::GameObject::New("VeyAnalyst");
        eng::GameObject::DontDestroyOnLoad(obj);
        auto* a = obj->AddComponent<RecordingAnalyst>();
        a->order = order;
        _inst = a;
        return a;
    }
    void TrackEvent(const std::string& name) override {
        events.push_back(name);
        if (order) order->push_back("track " + name);
    }
    std::vector<std::string> events;
    std::vector<std::string>* order = nullptr;
};
