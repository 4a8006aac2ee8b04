/*
 * Stores the language before queuing its event, so handlers delivered later read the new value.
 */
#include "framework/core/SettingData.h"

#include "framework/core/EventID.h"
#include "framework/core/VeyEventManager.h"

void SettingData::ChangeLanguage(EnAppLanguage language) {
    appLanguage = language;
    VeyEventManager::Inst()->SendEvent(EventID::OnLanguageSettingChanged);
}
