#pragma once
#include "engine/assets/AssetInstantiator.h"

namespace eng {

/// Builds layouts for Assets::InstantiateAsync: the objects are placed by their own layout relative to
/// the parent. Installed by LayoutLoader::Install (the UI system installs it when it starts).
class LayoutInstantiator : public AssetInstantiator {
public:
    GameObject* Instantiate(const std::string& address, const std::vector<uint8_t>& bytes,
                            GameObject* parent) override;
};

}  // namespace eng
