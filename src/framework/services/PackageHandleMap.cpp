/*
 * Falls back to installing the base handler, after logging an error, when none is live.
 */
#include "framework/services/PackageHandleMap.h"

#include "engine/core/Log.h"

PackageHandleMap* PackageHandleMap::Inst() {
    if (auto* live = _inst.Get()) return live;
    eng::Log::Error("未具体实现PackageHandleMap!");
    return CreateInstance<PackageHandleMap>();
}
