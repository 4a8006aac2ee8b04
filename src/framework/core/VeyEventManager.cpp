/*
 * Keeps a handler list for each event id and a queue of sent events. SendEvent only appends;
 * Update later walks the queue through Deliver, while SendEventNow goes to Deliver directly. Lists
 * are replaced and never edited in place, so a delivery can go on reading the one it started with.
 * Connections made by Connect are tracked in Links, which turns a disconnect into an
 * UnRegisterEvent call.
 */
#include "framework/core/VeyEventManager.h"

#include <algorithm>

#include "engine/core/Log.h"

/// What the bus's connections undo: one registration each.
class VeyEventManager::Links : public eng::ConnectionTarget {
public:
    explicit Links(VeyEventManager* bus) : bus_(bus) {}
    uint64_t Add(int eventId, const VeyEventCallback& callback) {
        uint64_t id = nextId_++;
        made_.emplace(id, Made{eventId, callback});
        return id;
    }
    void Disconnect(uint64_t id) override {
        auto it = made_.find(id);
        if (it == made_.end()) return;
        // The record is taken out before it is erased, since erasing destroys it. A second
        // Disconnect with the same id then finds nothing and returns.
        Made made = std::move(it->second);
        made_.erase(it);
        bus_->UnRegisterEvent(made.eventId, made.callback);
    }
    bool IsConnected(uint64_t id) const override {
        auto it = made_.find(id);
        // The record alone is not enough: UnRegisterEvent and Reset remove handlers without
        // touching made_.
        return it != made_.end() && bus_->IsRegistered(it->second.eventId, it->second.callback);
    }

private:
    struct Made {
        int eventId;
        VeyEventCallback callback;
    };
    VeyEventManager* bus_;
    std::unordered_map<uint64_t, Made> made_;
    uint64_t nextId_ = 1;
};

void VeyEventManager::RegisterEvent(int eventId, const VeyEventCallback& callback) {
    // A new id gets a null slot here, which is filled before the method returns; other methods
    // rely on slots not being null.
    auto& slot = eventCallbackDict[eventId];
    auto list = slot ? std::make_shared<HandlerList>(*slot) : std::make_shared<HandlerList>();
    // Keeps a handler at most once per id: registering A on [A, B] gives [B, A].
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
        // Dropping the entry with its last handler keeps HasHandlers, which only looks for the id,
        // correct.
        eventCallbackDict.erase(it);
        return;
    }
    auto list = std::make_shared<HandlerList>(current);
    // The position belongs to the old list, so it is carried over as an index: removing B from [A,
    // B, C] erases index 1 of the copy.
    list->erase(list->begin() + (pos - current.begin()));
    it->second = std::move(list);
}

eng::Connection VeyEventManager::Connect(int eventId, const VeyEventCallback& callback) {
    // Equal handlers share one registration, so connecting the same one twice and ending either
    // connection removes it.
    RegisterEvent(eventId, callback);
    if (!links_) links_ = std::make_shared<Links>(this);
    return eng::Connection(links_, links_->Add(eventId, callback));
}

bool VeyEventManager::IsRegistered(int eventId, const VeyEventCallback& callback) const {
    auto it = eventCallbackDict.find(eventId);
    return it != eventCallbackDict.end() &&
           std::find(it->second->begin(), it->second->end(), callback) != it->second->end();
}

void VeyEventManager::SendEvent(int eventId, std::shared_ptr<VeyEventParam> param) {
    eventList.push_back(VeyEvent{eventId, std::move(param)});
}

void VeyEventManager::SendEventNow(int eventId, std::shared_ptr<VeyEventParam> param) {
    // Handlers run before this call returns, ahead of events already waiting in the queue.
    Deliver(VeyEvent{eventId, std::move(param)});
}

void VeyEventManager::Reset() {
    // When a handler calls this during Update, the empty queue ends the loop there after the
    // current delivery.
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
    // Cleared only after the loop, so events sent by handlers are delivered in the same pass: two
    // queued events whose handlers send one more make three deliveries.
    eventList.clear();
}

void VeyEventManager::Deliver(const VeyEvent& e) {
    auto it = eventCallbackDict.find(e.eventId);
    if (it == eventCallbackDict.end()) return;
    // The handlers registered when this delivery begins; changes take effect from the next one.
    std::shared_ptr<const HandlerList> handlers = it->second;
    for (auto& handler : *handlers) {
        // The try block sits inside the loop, so a handler that throws does not keep the later
        // ones from running.
        try {
            // The event keeps ownership of the parameter; handlers get a plain pointer, which may
            // be null.
            handler(e.eventId, e.param.get());
        } catch (const std::exception& ex) {
            eng::Log::Error("event {0} handler failed: {1}", e.eventId, ex.what());
        } catch (...) {
            eng::Log::Error("event {0} handler failed", e.eventId);
        }
    }
}
