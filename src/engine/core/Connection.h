#pragma once
#include <cstdint>
#include <memory>
#include <utility>

namespace eng {

/// What a registry (frame hooks, log sinks, routines, the event bus) offers the connections it hands out.
class ConnectionTarget {
public:
    virtual ~ConnectionTarget() = default;
    /// Undoes one registration; an id already gone changes nothing.
    virtual void Disconnect(uint64_t id) = 0;
    /// Whether the registration is still in place.
    virtual bool IsConnected(uint64_t id) const = 0;
};

/// A move-only handle to one registration (a hook, a log sink, a routine, an event handler): it undoes the
/// registration when it goes, so whoever holds it as a member is unregistered with it. A registry that is
/// gone first leaves nothing to undo.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<ConnectionTarget> target, uint64_t id) : target_(std::move(target)), id_(id) {}
    Connection(Connection&& other) noexcept
        : target_(std::move(other.target_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            target_ = std::move(other.target_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    /// Undoes the registration now (nothing when it is already gone).
    void Disconnect() {
        auto target = target_.lock();
        target_.reset();
        if (target && id_) target->Disconnect(std::exchange(id_, 0));
        id_ = 0;
    }
    /// Lets go of the registration without undoing it: it then lasts as long as its owner or registry.
    void Release() {
        target_.reset();
        id_ = 0;
    }
    /// Whether the registration is still in place (a finished routine, a removed handler: false).
    bool IsConnected() const {
        auto target = target_.lock();
        return target && id_ && target->IsConnected(id_);
    }
    explicit operator bool() const { return IsConnected(); }

private:
    std::weak_ptr<ConnectionTarget> target_;
    uint64_t id_ = 0;
};

}  // namespace eng
