/*
 * Creates the rewarded-video component on first request, hands it the Chinese or the English game
 * ids, and lets question clocks stand still while a video is on screen.
 */
#include "framework/services/VeyAD.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/RewardedVideoService.h"
#include "framework/core/AppConfig.h"
#include "framework/core/DataConfig.h"
#include "framework/services/RewardedADS.h"

VeyAD* VeyAD::Inst() {
    if (VeyAD* live = _inst.Get()) return live;
    auto* obj = eng::GameObject::New("VeyAD");
    eng::GameObject::DontDestroyOnLoad(obj);
    auto* ads = obj->AddComponent<RewardedADS>();
    AppConfig* app = AppConfig::Inst();
    DataConfig* ids = DataConfig::Inst();
    // With no AppConfig the choice falls to the English ids, as for a build that is not Chinese.
    if (app && app->IsChinese())
        ads->InitializeAds(ids->AdGameIdiOS, ids->AdGameIdAndroid);
    else
        ads->InitializeAds(ids->AdGameIdiOSEn, ids->AdGameIdAndroidEn);
    _inst = ads;
    return ads;
}

bool VeyAD::CoversScreen() {
    eng::RewardedVideoService* videos = eng::RewardedVideoService::Find();
    return videos && videos->IsShowing();
}

double VeyAD::QuestionDeltaTime() {
    return CoversScreen() ? 0.0 : eng::Time::DeltaTime();
}
