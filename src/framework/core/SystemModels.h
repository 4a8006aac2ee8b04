#pragma once
#include "framework/core/SettingData.h"
#include "framework/core/VeySingleton.h"

/// Holds the player's system settings for the whole run.
class SystemModels : public VeySingleton<SystemModels> {
public:
    /// The in-app settings, made when the manager comes into being.
    SettingData settingData;

protected:
    void InitOnCreate() override;
};
