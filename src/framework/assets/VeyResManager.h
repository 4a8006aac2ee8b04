#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "framework/core/VeySingleton.h"

/// The game's one door to assets by address: an awaitable load and a load that calls back. Every call
/// starts a new load; nothing is cached, and results arrive on the main thread even if the asker is gone.
/// Loads are tasks of the manager: they end, unresumed, if the manager itself goes first.
class VeyResManager : public VeySingleton<VeyResManager> {
public:
    /// Loads the asset of type T at `address`; the task fails with the loader's error (AssetNotFound, ...).
    template <class T>
    eng::Task<std::shared_ptr<T>> LoadAssetAsync(std::string address) {
        co_return co_await eng::Assets::Load<T>(std::move(address));
    }

    /// Loads the asset of type T at `address` and calls `callback` with it on the main thread; returns at
    /// once. A failed load is logged and never calls the callback.
    template <class T>
    void LoadAssetAsync(std::string address, std::function<void(std::shared_ptr<T>)> callback) {
        LoadThenCall<T>(std::move(address), std::move(callback));
    }

    /// Loads nothing; calls `onDoneCallback` at once when one is given.
    void PreloadAssets(const std::vector<std::string>& assetsAddress,
                       const std::function<void()>& onDoneCallback);
    /// The preloaded asset of an address: always none, since nothing is preloaded.
    std::shared_ptr<eng::Asset> GetAsset(const std::string& assetAddress) const;

    /// Preloaded assets by address; created empty and never filled.
    std::unordered_map<std::string, std::shared_ptr<eng::Asset>> preloadedAssetDict;

private:
    template <class T>
    eng::Task<void> LoadThenCall(std::string address, std::function<void(std::shared_ptr<T>)> callback) {
        std::shared_ptr<T> asset;
        try {
            asset = co_await eng::Assets::Load<T>(address);
        } catch (const std::exception& e) {
            eng::Log::Error("VeyResManager: cannot load {0}: {1}", address, e.what());
            co_return;
        }
        if (!callback) co_return;
        try {
            callback(std::move(asset));
        } catch (const std::exception& e) {
            eng::Log::Error("VeyResManager: the callback for {0} failed: {1}", address, e.what());
        }
    }
};
