#pragma once
#include <optional>
#include <string>

/// One cross-promotion entry for one language and one platform.
struct MoreGameConfigData {
    int id = 0;                           ///< entry id
    std::optional<std::string> name;      ///< display name (not shown by code)
    std::optional<std::string> lang;      ///< language code the entry is for
    std::optional<std::string> platform;  ///< "Android" or "iOS"
    std::optional<std::string> url;       ///< page opened when the entry is tapped
    std::optional<std::string> address;   ///< asset address of the entry's button layout
};
