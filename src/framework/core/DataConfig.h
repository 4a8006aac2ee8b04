#pragma once
#include <memory>
#include <string>

/// Ids of the analytics and rewarded-video services, from the text resource "DataConfig"; "" when missing.
class DataConfig {
public:
    /// Name of its text resource.
    static constexpr const char* FILE_DATA_CONFIG = "DataConfig";

    /// The service ids, loaded on first use (an object with empty ids when the resource is missing or bad).
    static DataConfig* Inst();
    /// Does nothing; the engine driver calls it after loading.
    void Init() {}
    /// Forgets the loaded ids so that the next Inst() loads them again (tests and tools).
    static void Reset();

    std::string AnalyticsAppId;     ///< app id of the analytics service
    std::string AdGameIdAndroid;    ///< rewarded-video game id, Chinese builds on Android
    std::string AdGameIdiOS;        ///< rewarded-video game id, Chinese builds on iPhone
    std::string AdGameIdAndroidEn;  ///< the same for English builds on Android
    std::string AdGameIdiOSEn;      ///< the same for English builds on iPhone

private:
    static void LoadConfig();
    static std::unique_ptr<DataConfig> _inst;
};
