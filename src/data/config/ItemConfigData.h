#pragma once
#include <optional>
#include <string>

/// One inventory item: its icon address.
struct ItemConfigData {
    int id = 0;                       ///< item id (1001 energy, 1002 refresh, 1003 extra life)
    std::optional<std::string> icon;  ///< asset address of the icon sprite, or nothing
    int initAmount = 0;               ///< starting amount; kept, not used
};
