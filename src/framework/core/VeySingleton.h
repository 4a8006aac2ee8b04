#pragma once
#include <string>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

/// The simple (unqualified) class name of T, as the singleton's object is named.
std::string SimpleTypeName(const std::type_info& type);

/// A fresh component T on a new persistent object named after T (the managers' and tables' home).
template <class T>
T* CreatePersistentComponent() {
    auto* obj = eng::GameObject::New(SimpleTypeName(typeid(T)));
    eng::GameObject::DontDestroyOnLoad(obj);
    return obj->AddComponent<T>();
}

/// Base of the long-lived managers: one component on one persistent object of its own, created on
/// first use of Inst(), or taken from the scene when a scene already holds one.
template <class T>
class VeySingleton : public eng::Component {
public:
    /// The registered instance; creates it (object named after T, persistent) when there is none.
    static T* Inst() {
        if (T* live = _inst.Get()) return live;
        T* created = CreatePersistentComponent<T>();
        _inst = created;
        created->_VeyInit();
        return created;
    }
    /// The registered instance, or nullptr; never creates one.
    static T* GetInstance() { return _inst.Get(); }
    /// Does nothing: X::Inst()->InitInstance() only brings X into being at a chosen moment.
    void InitInstance() {}

protected:
    /// The subclass's one-time initialisation.
    virtual void InitOnCreate() {}

    /// Creation: claims the slot unless a live instance holds it.
    void Awake() override {
        if (_inst.Get()) return;
        _inst = static_cast<T*>(this);
        GetGameObject().SetName(SimpleTypeName(typeid(T)));
        eng::GameObject::DontDestroyOnLoad(gameObject());
        _VeyInit();
    }

    bool inited = false;

private:
    void _VeyInit() {
        if (inited) return;
        inited = true;
        InitOnCreate();
    }

    static inline eng::Ref<T> _inst;
};
