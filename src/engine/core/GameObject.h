#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

/// A scene object: a name, an active flag, a place in the hierarchy and its components.
/// Owned by the scene (roots) or by its parent; others hold Ref<GameObject>.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    /// Creates an object under a parent (or as a scene root) in the current engine.
    static GameObject* New(std::string name, GameObject* parent = nullptr);
    /// Destroys an object or component: it counts as none from now on and is removed at frame end.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    /// Marks a root object (its whole tree) to survive scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool IsAlive() const { return !destroyed_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    bool IsPersistent() const;

    GameObject* GetParent() const { return parent_; }
    /// Moves the object under another parent (nullptr: a scene root).
    void SetParent(GameObject* parent);
    const std::vector<std::shared_ptr<GameObject>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    /// Index among its siblings.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    /// A descendant by a "/"-separated path of names; nullptr when there is none.
    GameObject* Find(std::string_view path) const;
    /// "Root/Child/Name" from the scene root.
    std::string Path() const;

    /// Adds a component; its Awake runs inside this call when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// The first live component of type T (or derived), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth-first search of this object and its descendants (inactive ones too when asked).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (!child->destroyed_)
                if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    std::shared_ptr<GameObject> SharedFromThis() { return shared_from_this(); }

private:
    friend class Engine;
    friend class Component;
    explicit GameObject(std::string name) : name_(std::move(name)) {}

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : children_)
            if (!child->destroyed_) child->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::shared_ptr<Component> component);
    void MarkDestroyed();
    void RefreshActive(bool parentActive);
    GameObject* Root();

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    Engine* engine_ = nullptr;      // non-owning: the engine outlives its objects
    GameObject* parent_ = nullptr;  // non-owning: the parent owns this object
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace eng
