#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/RemoteAssets.h"
#include "engine/core/Task.h"
#include "framework/core/VeySingleton.h"

/// Brings the cached remote assets up to date: measures what every catalogue key still needs, downloads key
/// after key with progress for `VeyAssetUpdateUI`, and calls back when all is there.
class VeyAssetUpdator : public VeySingleton<VeyAssetUpdator> {
public:
    /// Run once when an update completes.
    std::function<void()> onDoneCallback;

    /// Stores the callback and starts an update run.
    void UpdateAssets(std::function<void()> callback);
    /// Starts another run with the stored callback (a retry after a failure).
    void TryUpdate();

    /// The service the runs use (the process-wide one unless a test sets another).
    eng::RemoteAssets* service = &eng::RemoteAssets::Get();
    /// The last run started.
    const eng::Task<void>& RunTask() const { return run_; }

private:
    /// One run's own state.
    struct RunState {
        std::vector<std::string> keys;
        std::map<std::string, int64_t> assetSizeDict;
        int64_t totalDownloadedSize = 0;
        int64_t needUpdateSize = 0;
        bool downloadFaild = false;
    };

    eng::Task<void> UpdateRun();
    void NotifyUpdateProgress(int64_t downloadedSize, int64_t needDownloadSize);
    void OnDownloadFaild();
    void OnUpdateComplete();

    eng::Task<void> run_;
};
