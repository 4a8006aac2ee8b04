/*
 * Keeps the scene tree and passes its changes on to the components. Each object is owned by its
 * parent's child list or the engine's root list, and callers get plain pointers. Destroying flags
 * a subtree at once and leaves hooks and removal to the engine. A change of active state or parent
 * runs down the tree through RefreshActive, which awakens, enables or disables components on the
 * way.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

GameObject* GameObject::New(std::string name, GameObject* parent) {
    auto obj = std::shared_ptr<GameObject>(new GameObject(std::move(name)));
    Engine& engine = Engine::Get();
    obj->engine_ = &engine;
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        // A child made under a destroyed parent counts as destroyed from the start, so components
        // added to it never run.
        raw->destroyed_ = parent->destroyed_;
        parent->children_.push_back(std::move(obj));
    } else {
        engine.AddRoot(std::move(obj));
    }
    return raw;
}

GameObject::~GameObject() = default;

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    // The whole subtree is flagged, but only its top is queued, since the engine reaches the
    // children from there.
    object->MarkDestroyed();
    object->engine_->QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    component->gameObject_->engine_->QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The mark goes on the root because a scene change looks only at roots; an object moved under
    // another root follows that root's mark.
    object->Root()->persistent_ = true;
}

bool GameObject::IsPersistent() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->persistent_;
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::MarkDestroyed() {
    destroyed_ = true;
    for (auto& c : components_) c->destroyed_ = true;
    for (auto& child : children_) child->MarkDestroyed();
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(component);
    if (destroyed_) {
        c->destroyed_ = true;
        // Not registered with the engine and never awakened, so it gets no hooks.
        return;
    }
    engine_->Register(std::move(component));
    if (activeInHierarchy_) engine_->Awaken(c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Stops where the effective state does not change: a child switched off itself stays inactive when
// its parent is activated, and nothing below it is visited.
void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    auto comps = components_;  // hooks may add components
    for (auto& c : comps) {
        if (c->destroyed_) continue;
        if (now) {
            if (!c->awoken_)
                engine_->Awaken(c.get());
            else if (c->enabled_)
                engine_->CallEnable(c.get(), true);
        } else {
            engine_->StopRoutines(c.get());
            if (c->awoken_ && c->enabled_) engine_->CallEnable(c.get(), false);
        }
    }
    auto kids = children_;
    // A hook may have moved a child elsewhere or toggled this object again, so the parent is
    // checked and the current state passed on, not the one computed above.
    for (auto& child : kids)
        if (!child->destroyed_ && child->parent_ == this) child->RefreshActive(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_ || destroyed_) return;
    // Starts at the new parent itself, so making an object its own parent is refused too.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("SetParent: {0} cannot become a child of its own descendant", name_);
            return;
        }
    }
    auto self = engine_->DetachFromParent(this);
    if (!self) return;
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
        if (parent->destroyed_) MarkDestroyed();
    } else {
        engine_->AddRoot(std::move(self));
    }
    RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    int cur = GetSiblingIndex();
    if (cur < 0) return;
    auto self = list[cur];
    list.erase(list.begin() + cur);
    // The index counts places with the object already taken out: moving A to 2 in A B C D gives B
    // C A D.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    // One past the end; the clamp in SetSiblingIndex brings it to the last place.
    SetSiblingIndex(static_cast<int>(list.size()));
}

// Takes the first live child of each name and does not go back to try a namesake. Empty parts are
// skipped, so "a//b" equals "a/b", and an empty path gives this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& child : cur->children_)
            if (!child->destroyed_ && child->name_ == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
    return path;
}

}  // namespace eng
