#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Connection.h"
#include "framework/core/EventID.h"
#include "framework/core/VeyEvent.h"
#include "framework/core/VeyEventCallback.h"
#include "framework/core/VeySingleton.h"

/// The event bus: events are queued by id and delivered in sending order once per frame.
class VeyEventManager : public VeySingleton<VeyEventManager> {
public:
    /// Registers a handler for an id; registering it again moves it to the end of the order.
    void RegisterEvent(int eventId, const VeyEventCallback& callback);
    /// Removes a handler; the id's entry goes when its last handler goes.
    void UnRegisterEvent(int eventId, const VeyEventCallback& callback);
    /// Registers a handler as RegisterEvent does; the connection unregisters it when it goes.
    eng::Connection Connect(int eventId, const VeyEventCallback& callback);
    /// Queues an event for this frame's (or the next frame's) delivery.
    void SendEvent(int eventId, std::shared_ptr<VeyEventParam> param = nullptr);
    /// Delivers an event at once, leaving the queue alone.
    void SendEventNow(int eventId, std::shared_ptr<VeyEventParam> param = nullptr);
    /// Empties the queue and drops every registration.
    void Reset();

    const std::vector<VeyEvent>& QueuedEvents() const { return eventList; }
    bool HasHandlers(int eventId) const { return eventCallbackDict.count(eventId) > 0; }
    size_t HandlerCount(int eventId) const;
    /// Whether this handler is registered for the id.
    bool IsRegistered(int eventId, const VeyEventCallback& callback) const;

protected:
    void Update() override;

private:
    class Links;
    void Deliver(const VeyEvent& e);

    using HandlerList = std::vector<VeyEventCallback>;
    std::vector<VeyEvent> eventList;
    // Copy on write: a delivery holds the list it began with while handlers change registrations.
    std::unordered_map<int, std::shared_ptr<const HandlerList>> eventCallbackDict;
    std::shared_ptr<Links> links_;
};
