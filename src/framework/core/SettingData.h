#pragma once
#include "framework/core/EnAppLanguage.h"

/// The player's in-app settings: the language chosen for the texts.
class SettingData {
public:
    /// The language chosen (Chinese until changed).
    EnAppLanguage appLanguage = EnAppLanguage::Chinese;

    /// Stores the language and queues the language-changed event so static texts read themselves again.
    void ChangeLanguage(EnAppLanguage language);
};
