/*
 * Creates the ad component on first use, as a RewardedADS on a persistent object, and returns that
 * same one while it lives.
 */
#include "framework/services/VeyAD.h"

#include "engine/core/GameObject.h"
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
    // Without an AppConfig the En ids are used.
    if (app && app->IsChinese())
        ads->InitializeAds(ids->AdGameIdiOS, ids->AdGameIdAndroid);
    else
        ads->InitializeAds(ids->AdGameIdiOSEn, ids->AdGameIdAndroidEn);
    _inst = ads;
    return ads;
}
