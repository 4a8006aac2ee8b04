#pragma once
#include <optional>
#include <string>

/// One suggested player name.
struct NickNameConfigData {
    int id = 0;                       ///< entry id
    int lang = 0;                     ///< 0: an English name; any other value: a Chinese name
    std::optional<std::string> name;  ///< the name, or nothing
};
