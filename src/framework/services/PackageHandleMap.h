#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// Receiver of the framed socket client's messages; a game derives from it to dispatch them.
class PackageHandleMap : public eng::Component {
public:
    /// The live handler; a do-nothing one is made (and the lack logged) when the game installed none.
    static PackageHandleMap* Inst();
    /// Makes handler T on a persistent object "PackageHandleMap" and installs it.
    template <class T>
    static T* CreateInstance() {
        auto* obj = eng::GameObject::New("PackageHandleMap");
        eng::GameObject::DontDestroyOnLoad(obj);
        T* handler = obj->AddComponent<T>();
        _inst = handler;
        handler->OnCreateInstance();
        return handler;
    }
    /// Hands one message to the handler.
    void HandlePackage(int32_t protoId, const std::vector<uint8_t>& packageData) {
        OnHandlePackage(protoId, packageData);
    }

    /// Runs once when the handler is installed.
    virtual void OnCreateInstance() {}
    /// Handles one message (ignored by default).
    virtual void OnHandlePackage(int32_t protoId, const std::vector<uint8_t>& packageData) {}

private:
    static inline eng::Ref<PackageHandleMap> _inst;
};
