/*
 * Runs an asset update as one coroutine: wait briefly, initialise the service, measure each
 * distinct key, then download the keys that need it one at a time. Progress and results go to the
 * update view if one exists. A failed download ends the run without the done callback; TryUpdate
 * then begins again from the measuring step. Each await is followed by a test of self, because the
 * updator may be gone when the coroutine resumes.
 */
#include "framework/assets/VeyAssetUpdator.h"

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "framework/assets/VeyAssetUpdateUI.h"

void VeyAssetUpdator::UpdateAssets(std::function<void()> callback) {
    onDoneCallback = std::move(callback);
    TryUpdate();
}

void VeyAssetUpdator::TryUpdate() {
    run_ = UpdateRun();
    run_.Observe();
}

eng::Task<void> VeyAssetUpdator::UpdateRun() {
    eng::Ref<VeyAssetUpdator> self(this);
    // Read once, so changing the service member during a run affects only later runs.
    eng::RemoteAssets* assets = service;
    co_await eng::Engine::Get().Delay(0.3);
    if (!self) co_return;
    co_await assets->InitializeAsync();
    if (!self) co_return;

    RunState s;
    std::set<std::string> seen;  // a key listed by a second catalogue is measured once, where first listed
    for (const auto& catalog : assets->Catalogs()) {
        for (const auto& key : catalog.keys) {
            if (!seen.insert(key).second) continue;
            int64_t size = co_await assets->GetDownloadSizeAsync(key);
            if (!self) co_return;
            eng::Log::Info("Key: {0}  downloadSize: {1}", key, size);
            // Keys with nothing to download are left out; if none remain, the run goes straight to
            // completion without a progress call.
            if (size > 0) {
                s.keys.push_back(key);
                s.assetSizeDict[key] = size;
                s.needUpdateSize += size;
            }
        }
    }

    for (const auto& key : s.keys) {
        int64_t itemSize = s.assetSizeDict[key];
        auto download = assets->DownloadDependenciesAsync(key);
        while (!download->IsDone()) {
            // With 100 bytes finished and a 50-byte item at 0.5, this reports 125.
            NotifyUpdateProgress(
                s.totalDownloadedSize + static_cast<int64_t>(download->PercentComplete() * itemSize),
                s.needUpdateSize);
            co_await eng::Engine::Get().NextFrame();
            if (!self) co_return;
            if (download->GetStatus() == eng::RemoteAssetDownload::Status::Failed) {
                s.downloadFaild = true;
                OnDownloadFaild();
                co_return;
            }
        }
        // A download that is already done at the first test skips the loop, so its failure has to
        // be checked here too.
        if (download->GetStatus() == eng::RemoteAssetDownload::Status::Failed) {  // failed at once
            s.downloadFaild = true;
            OnDownloadFaild();
            co_return;
        }
        // The measured size is added rather than the last partial figure, so truncation does not
        // build up across keys.
        s.totalDownloadedSize += itemSize;
        NotifyUpdateProgress(s.totalDownloadedSize, s.needUpdateSize);
    }
    OnUpdateComplete();
}

void VeyAssetUpdator::NotifyUpdateProgress(int64_t downloadedSize, int64_t needDownloadSize) {
    if (auto* ui = VeyAssetUpdateUI::GetInstance()) ui->UpdateProgress(downloadedSize, needDownloadSize);
}

void VeyAssetUpdator::OnDownloadFaild() {
    eng::Log::Info("Download Faild");
    if (auto* ui = VeyAssetUpdateUI::GetInstance()) ui->OnDownloadFaild();
}

void VeyAssetUpdator::OnUpdateComplete() {
    eng::Log::Info("Update Complete");
    // The callback runs before the view is looked up and filled. It also stays stored, so a later
    // completed run calls it again.
    if (onDoneCallback) onDoneCallback();
    if (auto* ui = VeyAssetUpdateUI::GetInstance()) ui->OnUpdateComplete();
}
