#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace eng {

class GameObject;

enum class AdsInitializationError { Unknown, InternalError, InvalidArgument };
enum class AdsLoadError { Unknown, Initialization, InvalidArgument, NoFill };
enum class AdsShowError { Unknown, NotInitialized, NotReady, VideoPlayerError, AlreadyShowing };
/// How a shown video ended.
enum class AdsShowCompletionState { Skipped = 0, Completed = 1, Unknown = 2 };

std::string ToString(AdsInitializationError error);
std::string ToString(AdsLoadError error);
std::string ToString(AdsShowError error);

/// Hears how initialisation ended.
class IAdsInitializationListener {
public:
    virtual ~IAdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdsInitializationError error, const std::string& message) = 0;
};

/// Hears how loading a placement ended.
class IAdsLoadListener {
public:
    virtual ~IAdsLoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, AdsLoadError error,
                                  const std::string& message) = 0;
};

/// Hears what a shown video did.
class IAdsShowListener {
public:
    virtual ~IAdsShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, AdsShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, AdsShowCompletionState state) = 0;
};

/// How the local ad service behaves; the resource "RewardedVideoSettings" may set any of these.
struct RewardedVideoSettings {
    double initializeSeconds = 0.5;                   ///< time initialisation takes
    double loadSeconds = 1.0;                         ///< time loading one placement takes
    double videoSeconds = 15.0;                       ///< length of a video
    double finishedSeconds = 2.0;                     ///< the end card stays this long unless closed
    bool failInitialize = false;                      ///< every initialisation fails
    bool failLoad = false;                            ///< every load fails
    bool failShow = false;                            ///< every show fails (the ready video stays ready)
    std::string overlayLayout = "Ads/RewardedVideo";  ///< layout of the full-screen video
    int overlaySortingOrder = 30000;                  ///< above every screen
};

/// The rewarded-video ad service: initialise with a game id, load placements, ask whether one is ready, show
/// it as a full-screen overlay with a countdown and a close control. Closing before the end is a skipped
/// view, watching to the end a completed one. Every report reaches its listener on the main thread, in the
/// frame's tween phase; listeners are held weakly. One per engine.
///
/// The overlay layout may name: "Countdown" (text: whole seconds left), "Progress" (image: fill from 0 to 1),
/// "Close" (button), "Playing" and "Finished" (every object so named: shown while playing, after the end),
/// "Lines" (children revealed one after another over the video) and "Card" (floats gently).
class RewardedVideoService {
public:
    static constexpr FramePhase kPhase = FramePhase::Tweens;

    /// The service of the current engine.
    static RewardedVideoService& Get();
    /// The service of the current engine when it exists, else nullptr.
    static RewardedVideoService* Find();
    /// Settings for services made from now on (nothing: read the resource); tests script every path here.
    static void SetDefaultSettings(std::optional<RewardedVideoSettings> settings);

    RewardedVideoService();
    ~RewardedVideoService();

    /// The live settings (changes apply to the next step that reads them).
    RewardedVideoSettings& Settings() { return settings_; }

    void Initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                    std::weak_ptr<IAdsInitializationListener> listener);
    bool IsInitialized() const { return initialized_; }
    bool IsReady(const std::string& placementId) const;
    void Load(const std::string& placementId, std::weak_ptr<IAdsLoadListener> listener);
    void Show(const std::string& placementId, std::weak_ptr<IAdsShowListener> listener);

    /// Whether a video is on screen.
    bool IsShowing() const { return overlay_.Get() != nullptr; }
    /// The overlay's root while a video is on screen.
    GameObject* Overlay() const { return overlay_.Get(); }
    /// Closes the video as its close control does.
    void PressClose();

    const std::string& GameId() const { return gameId_; }
    bool TestMode() const { return testMode_; }
    bool PerPlacementLoad() const { return perPlacementLoad_; }
    int InitializeRequests() const { return initializeRequests_; }
    int LoadRequests() const { return loadRequests_; }

    /// Delivers the reports that are due and plays the video (the frame hook).
    void RunPhase();

private:
    struct Report {
        double due;
        std::function<void()> deliver;
    };
    struct Playback {
        std::string placementId;
        std::weak_ptr<IAdsShowListener> listener;
        double elapsed = 0;
        bool finished = false;
        double finishedFor = 0;
        float cardBaseY = 0;
    };

    void Schedule(double delay, std::function<void()> deliver);
    bool OpenOverlay(std::string& error);
    void StepPlayback(double dt);
    void EndPlayback(AdsShowCompletionState state);
    void CloseOverlay();
    void ShowPhase(bool finished);
    GameObject* Part(const char* name) const;

    RewardedVideoSettings settings_;
    std::string gameId_;
    bool testMode_ = false;
    bool perPlacementLoad_ = true;
    bool initialized_ = false;
    bool initializing_ = false;
    int initializeRequests_ = 0;
    int loadRequests_ = 0;
    std::set<std::string> ready_;
    std::set<std::string> loading_;
    std::vector<Report> reports_;
    std::optional<Playback> playback_;
    Ref<GameObject> overlay_;
};

}  // namespace eng
