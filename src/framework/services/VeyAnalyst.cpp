/*
 * Creates the analytics component on first use, as a ServiceAnalyst on a persistent object, and
 * reuses it while it lives.
 */
#include "framework/services/VeyAnalyst.h"

#include "engine/core/GameObject.h"
#include "framework/services/ServiceAnalyst.h"

VeyAnalyst* VeyAnalyst::Inst() {
    if (VeyAnalyst* live = _inst.Get()) return live;
    auto* obj = eng::GameObject::New("VeyAnalyst");
    eng::GameObject::DontDestroyOnLoad(obj);
    auto* analyst = obj->AddComponent<ServiceAnalyst>();
    _inst = analyst;
    return analyst;
}
