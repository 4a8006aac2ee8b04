/*
 * Puts the settings back to their defaults, with Chinese as the language.
 */
#include "framework/core/SystemModels.h"

void SystemModels::InitOnCreate() {
    settingData = SettingData{};
    settingData.appLanguage = EnAppLanguage::Chinese;
}
