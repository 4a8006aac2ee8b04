#pragma once
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/platform/RewardedVideoService.h"
#include "framework/services/VeyAD.h"

/// The game's rewarded videos on the engine's ad service: one placement, loaded ahead, one pending callback.
/// It hears the service's initialisation, load and show reports itself.
class RewardedADS : public VeyAD,
                    public eng::IAdsInitializationListener,
                    public eng::IAdsLoadListener,
                    public eng::IAdsShowListener {
public:
    static constexpr const char* iOSRewardedAdUnit = "Rewarded_iOS";
    static constexpr const char* AndroidRewardedUnit = "Rewarded_Android";

    /// "Rewarded_iOS" on iPhone, else "Rewarded_Android".
    static std::string rewardedAdUnit();

    /// Stores both ids, picks the platform's and asks the service to initialise.
    void InitializeAds(const std::string& iosGameId, const std::string& androidGameId);
    /// Requests the next ad unless one is ready or the service is not initialised.
    void LoadRewardedAd();
    /// Whether the service is initialised and has the placement ready.
    bool IsRewardedAdReady() const;
    /// Shows the ready ad, or answers false at once.
    void ShowRewardedAd();
    /// Runs the pending callback (if any) with the outcome and clears it.
    void RewardedAdCallback(bool isComplete);

    bool IsInitialized() const { return isInitialized; }

    void OnInitializationComplete() override;
    void OnInitializationFailed(eng::AdsInitializationError error, const std::string& message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, eng::AdsLoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& placementId, eng::AdsShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string& placementId) override;
    void OnShowClick(const std::string& placementId) override;
    void OnShowComplete(const std::string& placementId, eng::AdsShowCompletionState state) override;

    std::string _androidGameId;
    std::string _iOsGameId;
    bool _testMode = true;
    bool _enablePerPlacementMode = true;
    std::string _gameId;
    RewardCallback OnRewardedAdComplete;

protected:
    void DoShowRewardedAd(RewardCallback callback) override;

private:
    /// Waits 1.0 s, then initialises again.
    eng::Routine DelayInit();
    /// Waits 1.0 s, then loads again.
    eng::Routine DelayLoadAd();
    template <class Listener>
    std::weak_ptr<Listener> Self() {
        return std::shared_ptr<Listener>(SharedFromThis(), static_cast<Listener*>(this));
    }

    bool isInitialized = false;
};
