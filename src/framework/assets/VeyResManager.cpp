/*
 * Completes a preload request at once without loading, and looks addresses up in the map, giving
 * null for an unknown one.
 */
#include "framework/assets/VeyResManager.h"

void VeyResManager::PreloadAssets(const std::vector<std::string>&,
                                  const std::function<void()>& onDoneCallback) {
    if (onDoneCallback) onDoneCallback();
}

std::shared_ptr<eng::Asset> VeyResManager::GetAsset(const std::string& assetAddress) const {
    auto it = preloadedAssetDict.find(assetAddress);
    return it == preloadedAssetDict.end() ? nullptr : it->second;
}
