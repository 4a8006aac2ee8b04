/*
 * Simulates a rewarded-video ad service with timers and a full-screen overlay. Requests do not
 * call their listener directly: they queue a report with a due time, and RunPhase, called once a
 * frame, first advances the video and then delivers what is due. A placement has to be loaded
 * after initialisation before it can be shown, and opening its video uses it up. The playback
 * record and the overlay reference together describe the video on screen, and StepPlayback notices
 * when the overlay disappears without the record being cleared.
 */
#include "engine/platform/RewardedVideoService.h"

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EngineService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

// Holds the settings for services constructed later. While it is empty, the constructor reads the
// resource instead.
std::optional<RewardedVideoSettings>& DefaultSettings() {
    static std::optional<RewardedVideoSettings> settings;
    return settings;
}

RewardedVideoSettings SettingsFromResource() {
    RewardedVideoSettings s;
    auto text = Resources::LoadText("RewardedVideoSettings");
    if (!text) return s;
    // The flags turn exceptions off and allow comments. Text that does not parse gives a discarded
    // value, which is not an object and so ends in the warning below.
    auto json = nlohmann::json::parse(*text, nullptr, false, true);
    if (!json.is_object()) {
        Log::Warning("RewardedVideoSettings is not a JSON object; the ad service keeps its defaults");
        return s;
    }
    // Each key is read on its own: a missing one keeps its default silently, and one of the wrong
    // type is logged without affecting the others.
    auto read = [&](const char* key, auto& field) {
        auto it = json.find(key);
        if (it == json.end()) return;
        try {
            it->get_to(field);
        } catch (const nlohmann::json::exception&) {
            Log::Warning("RewardedVideoSettings: {0} has the wrong type; kept its default", key);
        }
    };
    read("initializeSeconds", s.initializeSeconds);
    read("loadSeconds", s.loadSeconds);
    read("videoSeconds", s.videoSeconds);
    read("finishedSeconds", s.finishedSeconds);
    read("failInitialize", s.failInitialize);
    read("failLoad", s.failLoad);
    read("failShow", s.failShow);
    read("overlayLayout", s.overlayLayout);
    read("overlaySortingOrder", s.overlaySortingOrder);
    return s;
}

// Searches depth first, testing the root itself before its children, so the first match in that
// order wins when names repeat.
GameObject* FindNamed(GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->GetName() == name) return root;
    for (auto& child : root->Children())
        if (auto* found = FindNamed(child.get(), name)) return found;
    return nullptr;
}

// Unlike FindNamed, this goes on below a match, so objects of the same name nested in each other
// are all collected.
void CollectNamed(GameObject* root, std::string_view name, std::vector<GameObject*>& out) {
    if (!root) return;
    if (root->GetName() == name) out.push_back(root);
    for (auto& child : root->Children()) CollectNamed(child.get(), name, out);
}

// A CanvasGroup takes precedence over the graphics. Without one, the alpha is set on the graphics
// of this object alone, not on those of its children.
void SetAlpha(GameObject* obj, float alpha) {
    if (auto* group = obj->GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
        return;
    }
    for (auto* g : obj->GetComponents<Graphic>()) g->color.a = alpha;
}

}  // namespace

std::string ToString(AdsInitializationError error) {
    switch (error) {
        case AdsInitializationError::InternalError:
            return "INTERNAL_ERROR";
        case AdsInitializationError::InvalidArgument:
            return "INVALID_ARGUMENT";
        // Unknown and values outside the enum both end here, as in the other two conversions.
        default:
            return "UNKNOWN";
    }
}

std::string ToString(AdsLoadError error) {
    switch (error) {
        case AdsLoadError::Initialization:
            return "INITIALIZE_FAILED";
        case AdsLoadError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case AdsLoadError::NoFill:
            return "NO_FILL";
        default:
            return "UNKNOWN";
    }
}

std::string ToString(AdsShowError error) {
    switch (error) {
        case AdsShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case AdsShowError::NotReady:
            return "NOT_READY";
        case AdsShowError::VideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
        case AdsShowError::AlreadyShowing:
            return "ALREADY_SHOWING";
        default:
            return "UNKNOWN";
    }
}

RewardedVideoService& RewardedVideoService::Get() {
    return EngineService<RewardedVideoService>::Get();
}

RewardedVideoService* RewardedVideoService::Find() {
    return EngineService<RewardedVideoService>::Find();
}

void RewardedVideoService::SetDefaultSettings(std::optional<RewardedVideoSettings> settings) {
    DefaultSettings() = std::move(settings);
}

// The settings are copied, so a later SetDefaultSettings does not change a service that already
// exists.
RewardedVideoService::RewardedVideoService()
    : settings_(DefaultSettings() ? *DefaultSettings() : SettingsFromResource()) {}

RewardedVideoService::~RewardedVideoService() = default;

// The due time is absolute. A zero delay makes the report due at once, but it still waits for the
// next time RunPhase collects reports.
void RewardedVideoService::Schedule(double delay, std::function<void()> deliver) {
    reports_.push_back({Time::SinceStart() + delay, std::move(deliver)});
}

// The outcome is decided when the report is delivered, not here, so failInitialize may still be
// changed during the wait. The game id is captured by value, which keeps a pending request
// independent of later calls. The state changes even if the listener is gone by then.
void RewardedVideoService::Initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                                      std::weak_ptr<IAdsInitializationListener> listener) {
    ++initializeRequests_;
    gameId_ = gameId;
    testMode_ = testMode;
    perPlacementLoad_ = enablePerPlacementLoad;
    initializing_ = true;
    Schedule(settings_.initializeSeconds, [this, listener, gameId] {
        initializing_ = false;
        auto l = listener.lock();
        if (gameId.empty()) {
            if (l) l->OnInitializationFailed(AdsInitializationError::InvalidArgument, "the game id is empty");
            return;
        }
        if (settings_.failInitialize) {
            if (l)
                l->OnInitializationFailed(AdsInitializationError::InternalError,
                                          "the ad service did not answer");
            return;
        }
        // Set before the listener is told, so that it can call Load from inside the callback.
        initialized_ = true;
        if (l) l->OnInitializationComplete();
    });
}

bool RewardedVideoService::IsReady(const std::string& placementId) const {
    return initialized_ && ready_.count(placementId) > 0;
}

// Refusals are queued with zero delay rather than reported inside the call, so a caller hears of
// success and failure in the same way, after Load has returned.
void RewardedVideoService::Load(const std::string& placementId, std::weak_ptr<IAdsLoadListener> listener) {
    ++loadRequests_;
    if (!initialized_) {
        Schedule(0, [placementId, listener] {
            if (auto l = listener.lock())
                l->OnAdFailedToLoad(placementId, AdsLoadError::Initialization,
                                    "the ad service is not initialised");
        });
        return;
    }
    if (placementId.empty()) {
        Schedule(0, [placementId, listener] {
            if (auto l = listener.lock())
                l->OnAdFailedToLoad(placementId, AdsLoadError::InvalidArgument, "the placement id is empty");
        });
        return;
    }
    loading_.insert(placementId);
    Schedule(settings_.loadSeconds, [this, placementId, listener] {
        loading_.erase(placementId);
        auto l = listener.lock();
        // Read when the load ends. A failure does not remove a video loaded earlier for the same
        // placement.
        if (settings_.failLoad) {
            if (l) l->OnAdFailedToLoad(placementId, AdsLoadError::NoFill, "no video to fill " + placementId);
            return;
        }
        // Inserted before the callback so the listener can show the video at once. Being a set, it
        // holds one video per placement however often that placement is loaded.
        ready_.insert(placementId);
        if (l) l->OnAdLoaded(placementId);
    });
}

// Checks run from the service to the placement, and the first that fails decides the reported
// error. Nothing is consumed until the overlay is open, so a refused show can be repeated without
// another load.
void RewardedVideoService::Show(const std::string& placementId, std::weak_ptr<IAdsShowListener> listener) {
    auto fail = [&](AdsShowError error, std::string message) {
        Schedule(0, [placementId, listener, error, message] {
            if (auto l = listener.lock()) l->OnShowFailure(placementId, error, message);
        });
    };
    if (!initialized_) return fail(AdsShowError::NotInitialized, "the ad service is not initialised");
    // This has to come before the next check, which would otherwise refuse the new video while the
    // end card is up. The card is gone even if a later check then fails.
    if (IsShowing() && playback_ && playback_->finished) CloseOverlay();  // the end card gives way
    if (IsShowing()) return fail(AdsShowError::AlreadyShowing, "a video is already on screen");
    if (!ready_.count(placementId)) return fail(AdsShowError::NotReady, placementId + " has no video loaded");
    // A video that could not be played stays ready for the next try.
    if (settings_.failShow) return fail(AdsShowError::VideoPlayerError, "the video could not be played");
    std::string error;
    // Must be set before OpenOverlay, which stores the card position in it and runs the first
    // playback step on it.
    playback_ = Playback{placementId, listener};
    if (!OpenOverlay(error)) {
        playback_.reset();
        return fail(AdsShowError::VideoPlayerError, "the video could not be played: " + error);
    }
    ready_.erase(placementId);  // a video is watched once
    Schedule(0, [placementId, listener] {
        if (auto l = listener.lock()) l->OnShowStart(placementId);
    });
}

// Builds the overlay and brings it to its state at time zero. It needs playback_ to be set. A
// layout that throws or yields no root gives false with a reason in error, while named parts
// missing from the layout are simply skipped.
bool RewardedVideoService::OpenOverlay(std::string& error) {
    GameObject* root = nullptr;
    try {
        root = LayoutLoader::InstantiateNow(settings_.overlayLayout);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    if (!root) {
        error = settings_.overlayLayout + " was not built";
        return false;
    }
    GameObject::DontDestroyOnLoad(root);
    if (auto* canvas = root->GetComponent<Canvas>()) canvas->sortingOrder = settings_.overlaySortingOrder;
    // Part searches below overlay_, so this assignment has to precede the lookups that follow.
    overlay_ = root;
    if (auto* close = Part("Close"))
        if (auto* button = close->GetComponent<Button>())
            button->onClick.AddListener([this] { PressClose(); });
    // The resting height is remembered because each step sets the card to this height plus an
    // offset; adding to the current position would make it drift.
    if (auto* card = Part("Card"))
        if (auto* rt = card->GetComponent<RectTransform>()) playback_->cardBaseY = rt->anchoredPosition.y;
    ShowPhase(false);
    // A step of zero seconds fills in the countdown, bar, lines and card before any time passes,
    // so a 15 second video opens with "15".
    StepPlayback(0);
    return true;
}

// Gives nullptr both when the part is missing from the layout and when the overlay itself is gone.
GameObject* RewardedVideoService::Part(const char* name) const {
    return FindNamed(overlay_.Get(), name);
}

void RewardedVideoService::ShowPhase(bool finished) {
    std::vector<GameObject*> playing, ended;
    CollectNamed(overlay_.Get(), "Playing", playing);
    CollectNamed(overlay_.Get(), "Finished", ended);
    for (auto* obj : playing) obj->SetActive(!finished);
    for (auto* obj : ended) obj->SetActive(finished);
}

// A finished video has already queued its Completed report, so closing the end card reports
// nothing more. Before the end, the view is reported as Skipped. Without a playback the call does
// nothing.
void RewardedVideoService::PressClose() {
    if (!playback_) return;
    if (playback_->finished) {
        CloseOverlay();
        return;
    }
    // Must come before CloseOverlay, which clears the playback record that the placement and
    // listener are copied from.
    EndPlayback(AdsShowCompletionState::Skipped);
    CloseOverlay();
}

// Needs playback_ to be set. The placement and listener are copied into the report because the
// record may be cleared before it is delivered.
void RewardedVideoService::EndPlayback(AdsShowCompletionState state) {
    auto placementId = playback_->placementId;
    auto listener = playback_->listener;
    Schedule(0, [placementId, listener, state] {
        if (auto l = listener.lock()) l->OnShowComplete(placementId, state);
    });
}

// Clearing playback_ along with the overlay keeps StepPlayback from taking this for an overlay
// removed from outside and reporting a skipped view.
void RewardedVideoService::CloseOverlay() {
    playback_.reset();
    if (auto* root = overlay_.Get()) GameObject::Destroy(root);
    overlay_.Reset();
}

// Advances the video by dt seconds. Positions, fades and the countdown are computed from the total
// elapsed time, so they do not depend on how the time is divided into frames.
void RewardedVideoService::StepPlayback(double dt) {
    if (!playback_) return;
    if (!overlay_.Get()) {
        // Something else took the video off the screen: before its end that is a skipped view.
        if (!playback_->finished) EndPlayback(AdsShowCompletionState::Skipped);
        playback_.reset();
        return;
    }
    Playback& p = *playback_;
    if (p.finished) {
        p.finishedFor += dt;
        // CloseOverlay destroys the record p refers to, so p must not be used after this call.
        if (p.finishedFor >= settings_.finishedSeconds) CloseOverlay();
        return;
    }
    p.elapsed += dt;
    double length = settings_.videoSeconds > 0 ? settings_.videoSeconds : 0;
    double left = std::max(0.0, length - p.elapsed);
    // Rounds up so that the last second shows 1: with 14.2 seconds left the text is 15. The small
    // subtraction keeps rounding noise just above a whole number from showing one second too many.
    if (auto* countdown = Part("Countdown"))
        if (auto* text = countdown->GetComponent<Text>())
            text->SetText(std::to_string(static_cast<int>(std::ceil(left - 1e-9))));
    // A video without length counts as fully played, which also avoids a division by zero.
    if (auto* progress = Part("Progress"))
        if (auto* image = progress->GetComponent<Image>())
            image->fillAmount = length > 0 ? static_cast<float>(std::min(1.0, p.elapsed / length)) : 1.0f;
    if (auto* lines = Part("Lines")) {
        // The lines come in one after another over the first four fifths of the video, each fading in.
        size_t n = lines->Children().size();
        for (size_t i = 0; i < n; ++i) {
            // With 15 seconds and five lines the starts are 0, 2.4, 4.8, 7.2 and 9.6. Each fade
            // takes 0.6 seconds, so at 2.7 the second line has alpha 0.5.
            double start = n > 0 ? length * 0.8 * static_cast<double>(i) / static_cast<double>(n) : 0;
            double a = std::clamp((p.elapsed - start) / 0.6, 0.0, 1.0);
            SetAlpha(lines->Children()[i].get(), static_cast<float>(a));
        }
    }
    // A sine with a period of 4 seconds and a height of 10: the card is 10 above its base at 1
    // second, back at it at 2 and 10 below at 3.
    if (auto* card = Part("Card"))
        if (auto* rt = card->GetComponent<RectTransform>())
            rt->anchoredPosition.y =
                p.cardBaseY + static_cast<float>(10.0 * std::sin(p.elapsed * 2.0 * std::numbers::pi / 4.0));
    // The finished flag sends later steps to the end-card branch, so completion is reported once.
    // Time beyond the end of the video is not carried over to the end card.
    if (p.elapsed >= length) {
        p.finished = true;
        EndPlayback(AdsShowCompletionState::Completed);
        ShowPhase(true);
    }
}

void RewardedVideoService::RunPhase() {
    // Played before the reports are collected, so a completion reached in this step is delivered
    // in the same call.
    StepPlayback(Time::DeltaTime());
    double now = Time::SinceStart();
    // Reports made while delivering wait for their own time (a zero delay: the next frame's phase).
    std::vector<Report> due;
    // Due reports are moved out before any is run, because a listener may call Load or Show, which
    // append to reports_ and could invalidate the iterators. They run in the order they were
    // queued, not by due time.
    for (auto it = reports_.begin(); it != reports_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = reports_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& r : due) r.deliver();
}

}  // namespace eng
