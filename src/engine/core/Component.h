#pragma once
#include <memory>
#include <string>

namespace eng {

class GameObject;
class Engine;

/// A behaviour attached to a scene object. The engine calls the hooks below; override only those
/// that are needed. Owned by its object; hold a Ref<> to keep a reference.
class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The object this component is on (always set; check IsAlive() when held across frames).
    GameObject& GetGameObject() const { return *gameObject_; }
    GameObject* gameObject() const { return gameObject_; }
    /// Neither it nor its object has been destroyed.
    bool IsAlive() const;
    /// Alive, enabled and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsEnabled() const { return enabled_; }
    /// Enables or disables the per-frame hooks (OnEnable / OnDisable follow).
    void SetEnabled(bool enabled);
    /// Destroys this component alone, at the end of the frame.
    void Destroy();

    std::shared_ptr<Component> SharedFromThis() { return shared_from_this(); }
    std::shared_ptr<const Component> SharedFromThis() const { return shared_from_this(); }

protected:
    Component() = default;

    /// Creation: runs inside AddComponent (or when the object first becomes active).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// Runs once, before the first Update.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    /// Runs at the fixed physics step.
    virtual void FixedUpdate() {}
    /// Runs when the component is removed at the end of the frame in which it was destroyed.
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* gameObject_ = nullptr;  // non-owning: the object owns this component
    bool enabled_ = true;
    bool destroyed_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool destroyHookRun_ = false;
};

}  // namespace eng
