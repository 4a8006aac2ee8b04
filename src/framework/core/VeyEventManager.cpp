#include "framework/core/VeyEventManager.h"

#include <algorithm>

#include "engine/core/Log.h"

void VeyEventManager::RegisterEvent(int eventId, const VeyEventCallback& callback) {
    auto& list = eventCallbackDict[eventId];
    std::erase(list, callback);
    list.push_back(callback);
}

void VeyEventManager::UnRegisterEvent(int eventId, const VeyEventCallback& callback) {
    auto it = eventCallbackDict.find(eventId);
    if (it == eventCallbackDict.end()) return;
    auto& list = it->second;
    auto pos = std::find(list.begin(), list.end(), callback);
    if (pos != list.end()) list.erase(pos);
    if (list.empty()) eventCallbackDict.erase(it);
}

void VeyEventManager::SendEvent(int eventId, std::shared_ptr<VeyEventParam> param) {
    eventList.push_back(VeyEvent{eventId, std::move(param)});
}

void VeyEventManager::SendEventNow(int eventId, std::shared_ptr<VeyEventParam> param) {
    Deliver(VeyEvent{eventId, std::move(param)});
}

void VeyEventManager::Reset() {
    eventList.clear();
    eventCallbackDict.clear();
}

size_t VeyEventManager::HandlerCount(int eventId) const {
    auto it = eventCallbackDict.find(eventId);
    return it == eventCallbackDict.end() ? 0 : it->second.size();
}

void VeyEventManager::Update() {
    // The queue may grow while it is delivered; its length is read again at every step.
    for (size_t i = 0; i < eventList.size(); ++i) {
        VeyEvent e = eventList[i];
        Deliver(e);
    }
    eventList.clear();
}

void VeyEventManager::Deliver(const VeyEvent& e) {
    auto it = eventCallbackDict.find(e.eventId);
    if (it == eventCallbackDict.end()) return;
    // The handlers registered when this delivery begins; changes take effect from the next one.
    auto handlers = it->second;
    for (auto& handler : handlers) {
        try {
            handler(e.eventId, e.param.get());
        } catch (const std::exception& ex) {
            eng::Log::Error("event {0} handler failed: {1}", e.eventId, ex.what());
        } catch (...) {
            eng::Log::Error("event {0} handler failed", e.eventId);
        }
    }
}
