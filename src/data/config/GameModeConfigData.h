#pragma once

/// One game mode: the entry cost of rank mode (1001) or match mode (1002), always paid in energy.
struct GameModeConfigData {
    int id = 0;                 ///< game-mode id
    int consumeItemId = 0;      ///< item whose icon is shown beside the cost
    int consumeItemAmount = 0;  ///< energy spent to enter the mode
};
