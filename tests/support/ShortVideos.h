#pragma once
#include <optional>

#include "engine/platform/RewardedVideoService.h"

/// Ad-service settings for tests: initialisation and loads take 0.1 s, a video 1 s, its end card 0.5 s.
inline eng::RewardedVideoSettings ShortVideos() {
    eng::RewardedVideoSettings s;
    s.initializeSeconds = 0.1;
    s.loadSeconds = 0.1;
    s.videoSeconds = 1.0;
    s.finishedSeconds = 0.5;
    return s;
}

/// A fixture over `Base` whose ad service uses short videos with an end card that stays up until the test
/// closes it (600 s), so a test can hold the screen covered as long as it likes.
template <class Base>
class WithEndCardUntilClosed : public Base {
protected:
    void SetUp() override {
        eng::RewardedVideoSettings videos = ShortVideos();
        videos.finishedSeconds = 600;
        eng::RewardedVideoService::SetDefaultSettings(videos);
        Base::SetUp();
    }
    void TearDown() override {
        Base::TearDown();
        eng::RewardedVideoService::SetDefaultSettings(std::nullopt);
    }
};
