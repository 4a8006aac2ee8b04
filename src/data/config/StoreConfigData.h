#pragma once
#include <optional>
#include <string>

/// One store pack: what it grants and how many rewarded videos it takes.
struct StoreConfigData {
    int id = 0;          ///< store entry id
    int addItemId = 0;   ///< item granted
    int addItemNum = 0;  ///< amount granted
    int desLanId = 0;    ///< language id of the description ({0} = addItemNum)
    int adNum = 0;       ///< rewarded videos per grant; above 0 lists it in the fortune store
    std::optional<std::string> productId;  ///< product identifier; collected only
};
