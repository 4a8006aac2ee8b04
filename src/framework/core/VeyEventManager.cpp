#include "framework/core/VeyEventManager.h"

#include <algorithm>

#include "engine/core/Log.h"

void VeyEventManager::RegisterEvent(int eventId, const VeyEventCallback& callback) {
    auto& slot = eventCallbackDict[eventId];
    auto list = slot ? std::make_shared<HandlerList>(*slot) : std::make_shared<HandlerList>();
    std::erase(*list, callback);
    list->push_back(callback);
    slot = std::move(list);
}

void VeyEventManager::UnRegisterEvent(int eventId, const VeyEventCallback& callback) {
    auto it = eventCallbackDict.find(eventId);
    if (it == eventCallbackDict.end()) return;
    const auto& current = *it->second;
    auto pos = std::find(current.begin(), current.end(), callback);
    if (pos == current.end()) return;
    if (current.size() == 1) {
        eventCallbackDict.erase(it);
        return;
    }
    auto list = std::make_shared<HandlerList>(current);
    list->erase(list->begin() + (pos - current.begin()));
    it->second = std::move(list);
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
    return it == eventCallbackDict.end() ? 0 : it->second->size();
}

void VeyEventManager::Update() {
    // The queue may grow while it is delivered; its length is read again at every step.
    for (size_t i = 0; i < eventList.size(); ++i) {
        VeyEvent e = eventList[i];  // a copy: handlers may append and reallocate the queue
        Deliver(e);
    }
    eventList.clear();
}

void VeyEventManager::Deliver(const VeyEvent& e) {
    auto it = eventCallbackDict.find(e.eventId);
    if (it == eventCallbackDict.end()) return;
    // The handlers registered when this delivery begins; changes take effect from the next one.
    std::shared_ptr<const HandlerList> handlers = it->second;
    for (auto& handler : *handlers) {
        try {
            handler(e.eventId, e.param.get());
        } catch (const std::exception& ex) {
            eng::Log::Error("event {0} handler failed: {1}", e.eventId, ex.what());
        } catch (...) {
            eng::Log::Error("event {0} handler failed", e.eventId);
        }
    }
}
