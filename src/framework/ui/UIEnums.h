/*
 * Numbers the screens for the table in UIConfigs and for callers of the panel manager. The values
 * serve as map keys there, so two listed screens sharing a number would make building the table
 * throw.
 */
#pragma once

/// The screen keys, as the panel manager opens and closes them.
class UIEnums {
public:
    static constexpr int UIMainPanel = 1;
    static constexpr int UISoloLevelPanel = 2;
    static constexpr int UILowPropertyMsgPanel = 3;
    static constexpr int UIStorePanel = 4;
    static constexpr int UISoloPlayPanel = 5;
    static constexpr int UIPrivacyPanel = 6;
    // The numbering goes from 6 to 8; OpenUI with 7 finds no row, logs an error and opens nothing.
    static constexpr int UISettingPanel = 8;
    static constexpr int UIRankPlayPanel = 9;
    static constexpr int UIRankEndPanel = 10;
    static constexpr int UIRankEndQuitMsgPanel = 11;
    static constexpr int UIRankPanel = 12;
    static constexpr int UIReadyPanel = 13;
    static constexpr int UIMatchPlayPanel = 14;
    static constexpr int UIMatchPlayEndPanel = 15;
    static constexpr int UIFortuneStorePanel = 16;
    static constexpr int UILoadingPanel = 17;
    static constexpr int UIMessagePanel = 18;
    static constexpr int UINewPlayerPanel = 19;
    static constexpr int UIPopMessagePanel = 20;
};
