#pragma once
#include "framework/services/PackageHandleMap.h"

/// The game's message handler: it handles nothing (the game speaks to its match server over a WebSocket).
class GamePackageHandleMap : public PackageHandleMap {
public:
    void OnCreateInstance() override {}
    void OnHandlePackage(int32_t protoId, const std::vector<uint8_t>& packageData) override {
        PackageHandleMap::OnHandlePackage(protoId, packageData);
    }
};
