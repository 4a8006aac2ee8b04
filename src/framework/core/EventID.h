/*
 * Gives events the integer ids under which VeyEventManager queues them and finds their handlers.
 * The values must stay distinct, because two equal ids would share one handler list.
 */
#pragma once

/// The game's event ids.
struct EventID {
    static constexpr int OnVersioinInfoLoaded = 1006;
    // Queued by SettingData::ChangeLanguage without a parameter.
    static constexpr int OnLanguageSettingChanged = 1007;
    static constexpr int OnItemsDataChanged = 2001;
    static constexpr int OnRankPlayGameEndDataReceived = 2002;
    static constexpr int OnSoloLevelDataChanged = 2003;
    static constexpr int OnFortuneStoreAdNumChanged = 2004;
    static constexpr int OnRankPlayGameExit = 2005;
    static constexpr int OnMatchPlayForceSync = 2006;
    static constexpr int OnPoemResultDataChanged = 3003;
    static constexpr int OnRankDataListReceived = 3004;
    static constexpr int OnMatchDataListReceived = 3005;
    static constexpr int OnSystemInited = 4005;
};
