#pragma once
#include <memory>

namespace eng {

class Component;
class GameObject;

/// A liveness token for an owner outside the scene: routines and tasks bound to it end when it goes.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    /// Ends everything bound so far, as the owner's going would; later bindings see a fresh token.
    void Reset() { token_ = std::make_shared<char>(); }

private:
    friend class OwnerWatch;
    std::shared_ptr<char> token_;
};

/// Watches the owner of a routine or task without keeping it alive: a component or scene object (alive,
/// and active in the hierarchy), a Lifetime, or nobody (always alive).
class OwnerWatch {
public:
    OwnerWatch() = default;
    OwnerWatch(std::nullptr_t) {}
    /// A component owned by the scene; one that is not (never added to an object) binds nothing.
    OwnerWatch(const Component* component);
    OwnerWatch(const GameObject* object);
    OwnerWatch(const Lifetime& lifetime);

    /// Whether there is an owner to watch.
    bool Bound() const { return kind_ != Kind::None; }
    /// The owner is still there (always true without one).
    bool Alive() const;
    /// Alive and, for scene owners, active in the hierarchy.
    bool Active() const;
    /// The owner's identity, for stopping everything one owner started.
    const void* Key() const { return key_; }

private:
    enum class Kind { None, Component, Object, Token };
    Kind kind_ = Kind::None;
    std::weak_ptr<const void> anchor_;
    const void* key_ = nullptr;
};

}  // namespace eng
