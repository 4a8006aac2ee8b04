#pragma once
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
