#pragma once

/// The inventory's items.
struct ItemId {
    static constexpr int POWER = 1001;    ///< energy
    static constexpr int REFRESH = 1002;  ///< swaps the current rank question
    static constexpr int LIFE = 1003;     ///< continues a lost rank run
};

/// An item and an amount.
struct Item {
    int id = 0;
    int num = 0;
    Item(int id, int num) : id(id), num(num) {}
};
