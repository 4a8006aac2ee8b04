#pragma once
#include "engine/platform/SaveSetting.h"

/// The one save-store setting of the game: AES under the build's password, made on first use.
class NetDataModels {
public:
    /// The setting every local save and load passes; reads AppConfig the first time only.
    static const eng::SaveSetting& saveSetting();
    /// Forgets the setting so the next use reads the configuration again (tests only).
    static void ResetForTests();
};
