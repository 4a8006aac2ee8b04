/*
 * Keeps one rewarded video loaded ahead and turns the ad service's reports into a single yes-or-no
 * answer for the caller. Initialising leads to the first load; later loads are requested when a
 * show starts and when it completes. Failed initialisation and failed loads are tried again after
 * a pause, without a limit on attempts. A request is held as one pending callback, which the
 * completion, the failure or the lack of a ready ad answers and clears.
 */
#include "framework/services/RewardedADS.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "framework/services/AnalyticsEvents.h"
#include "framework/services/VeyAnalyst.h"

std::string RewardedADS::rewardedAdUnit() {
    return eng::Platform::Current() == eng::RuntimePlatform::IPhonePlayer ? iOSRewardedAdUnit
                                                                          : AndroidRewardedUnit;
}

// Both ids are kept, not just the chosen one, because the delayed retry passes them in again.
void RewardedADS::InitializeAds(const std::string& iosGameId, const std::string& androidGameId) {
    _iOsGameId = iosGameId;
    _androidGameId = androidGameId;
    _gameId = eng::Platform::Current() == eng::RuntimePlatform::IPhonePlayer ? _iOsGameId : _androidGameId;
    _testMode = eng::Platform::IsEditor();
    // The listener is passed as a weak pointer, so being registered does not by itself keep this
    // component alive.
    eng::RewardedVideoService::Get().Initialize(_gameId, _testMode, _enablePerPlacementMode,
                                                Self<eng::IAdsInitializationListener>());
}

void RewardedADS::OnInitializationComplete() {
    eng::Log::Info("Ad service initialization complete.");
    // Set before the load, which returns at once while the flag is false.
    isInitialized = true;
    LoadRewardedAd();
}

void RewardedADS::OnInitializationFailed(eng::AdsInitializationError error, const std::string& message) {
    eng::Log::Info("Ad service initialization failed: {0} - {1}", eng::ToString(error), message);
    eng::Engine::Get().StartRoutine(this, DelayInit()).Release();
}

eng::Routine RewardedADS::DelayInit() {
    co_await eng::WaitSeconds{1.0};
    // The arguments are the stored members themselves; assigning a string to itself leaves it
    // unchanged.
    InitializeAds(_iOsGameId, _androidGameId);
}

void RewardedADS::LoadRewardedAd() {
    if (!isInitialized) return;
    std::string unit = rewardedAdUnit();
    // A ready ad is kept, so repeated calls, such as at show start and again at completion, do not
    // request a second one.
    if (eng::RewardedVideoService::Get().IsReady(unit)) {
        eng::Log::Info("广告 {0} 已经等待播放!", unit);
        return;
    }
    eng::Log::Info("加载广告: {0}", unit);
    eng::RewardedVideoService::Get().Load(unit, Self<eng::IAdsLoadListener>());
}

void RewardedADS::OnAdLoaded(const std::string& placementId) {
    eng::Log::Info("AdLoaded: {0}", placementId);
}

void RewardedADS::OnAdFailedToLoad(const std::string& placementId, eng::AdsLoadError error,
                                   const std::string& message) {
    eng::Log::Error("Error loading Ad Unit {0}: {1} - {2}", placementId, eng::ToString(error), message);
    eng::Engine::Get().StartRoutine(this, DelayLoadAd()).Release();
}

eng::Routine RewardedADS::DelayLoadAd() {
    co_await eng::WaitSeconds{1.0};
    LoadRewardedAd();
}

bool RewardedADS::IsRewardedAdReady() const {
    if (!isInitialized) return false;
    return eng::RewardedVideoService::Get().IsReady(rewardedAdUnit());
}

void RewardedADS::ShowRewardedAd() {
    if (IsRewardedAdReady()) {
        eng::RewardedVideoService::Get().Show(rewardedAdUnit(), Self<eng::IAdsShowListener>());
        return;
    }
    eng::Log::Error("RewardedAdUnit Not Load");
    // Answers through the same path as a finished show, before ShowRewardedAd returns.
    RewardedAdCallback(false);
}

void RewardedADS::OnShowFailure(const std::string& placementId, eng::AdsShowError error,
                                const std::string& message) {
    eng::Log::Info("Error showing Ad Unit {0}: {1} - {2}", placementId, eng::ToString(error), message);
    RewardedAdCallback(false);
}

void RewardedADS::OnShowStart(const std::string&) {
    eng::Log::Info("广告开始播放!");
    LoadRewardedAd();
    VeyAnalyst::Inst()->TrackEvent(
        AnalyticsEvents::Name(AnalyticsEvents::ADStarted, AnalyticsEvents::Lang()));
}

void RewardedADS::OnShowClick(const std::string&) {}

void RewardedADS::OnShowComplete(const std::string& placementId, eng::AdsShowCompletionState state) {
    // Any other completion state, or a report for another placement, falls through to the false
    // answer.
    if (placementId == rewardedAdUnit() && state == eng::AdsShowCompletionState::Completed) {
        eng::Log::Info("Rewarded video completed; the reward is granted.");
        RewardedAdCallback(true);
        VeyAnalyst::Inst()->TrackEvent(
            AnalyticsEvents::Name(AnalyticsEvents::ADCompleted, AnalyticsEvents::Lang()));
        LoadRewardedAd();
        return;
    }
    RewardedAdCallback(false);
    LoadRewardedAd();
}

void RewardedADS::RewardedAdCallback(bool isComplete) {
    // Cleared before the call, so a callback that asks for the next video keeps its own request.
    auto callback = std::move(OnRewardedAdComplete);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    OnRewardedAdComplete = nullptr;
    if (callback) callback(isComplete);
}

void RewardedADS::DoShowRewardedAd(RewardCallback callback) {
    // Replaces a callback still pending; the earlier one is dropped without an answer.
    OnRewardedAdComplete = std::move(callback);
    ShowRewardedAd();
}
