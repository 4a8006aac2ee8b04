#pragma once
#include <string>

#include "engine/core/Log.h"

/// Every analytics event name the game sends; {0} and {1} take the values named beside each, and the build's
/// language code is always part of the name.
namespace AnalyticsEvents {

inline constexpr const char* SoloGameStart = "SoloGameStart_{0}_{1}";              ///< level id, language
inline constexpr const char* RankGameStart = "RankGameStart_{0}";                  ///< language
inline constexpr const char* MatchingStart = "MatchingStart_{0}";                  ///< language
inline constexpr const char* MatchGameStart = "MatchGameStart_{0}";                ///< language
inline constexpr const char* MatchGameNetworkError = "MatchGameNetworkError_{0}";  ///< language
inline constexpr const char* GetRankList = "GetRankList_{0}";                      ///< language
inline constexpr const char* GetMatchList = "GetMatchList_{0}";                    ///< language
inline constexpr const char* FortuneGet = "FortuneGet_{0}_{1}";                    ///< pack id, language
inline constexpr const char* ADStarted = "ADStarted_{0}";                          ///< language
inline constexpr const char* ADCompleted = "ADCompleted_{0}";                      ///< language

/// The build's language code (AppConfig.Lang), empty without a configuration.
std::string Lang();

/// An event name with its values filled in.
template <class... Args>
std::string Name(const char* pattern, Args&&... args) {
    return eng::Log::Format(pattern, std::forward<Args>(args)...);
}

}  // namespace AnalyticsEvents
