/*
 * Supplies the player's identity: the uid comes from the device, and the name stays in memory
 * until SaveToLocal packs both with the language into one record.
 */
#include "data/model/PlayerData.h"

#include "data/backend/NetUserInfo.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/SaveStore.h"
#include "framework/core/AppConfig.h"
#include "framework/core/NetDataModels.h"

std::string PlayerData::uid() const {
    return eng::Device::UniqueIdentifier();
}

std::string PlayerData::uid_name() const {
    return eng::Log::Format("{0}_{1}", uid(), name);
}

void PlayerData::UpdatePlayerData(const std::string& newName) {
    name = newName;
}

void PlayerData::SaveToLocal() const {
    // Without an AppConfig instance the language is saved as an empty text.
    NetUserInfo info(uid(), name, AppConfig::Inst() ? AppConfig::Inst()->Lang : std::string());
    if (!eng::SaveStore::Default().Save("NetUserInfo", info, NetDataModels::saveSetting()))
        eng::Log::Error("PlayerData Save to Local failed!");
}
