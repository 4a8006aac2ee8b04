#pragma once
#include <cstdint>
#include <string>

#include "data/backend/NetData.h"

/// The player's item amounts as the back end keeps them.
class NetItemsInfo : public NetData {
public:
    std::string id;
    int32_t item_power = 0;
    int32_t item_refresh = 0;
    int32_t item_life = 0;

    NetItemsInfo() = default;
    NetItemsInfo(std::string id, int32_t power, int32_t refresh, int32_t life);

    /// No id.
    bool IsNull() const;
    /// The id is set.
    bool IsOk() const;
    /// Writes "id: {0}, power: {1}, refresh: {2}, life: {3}" to the log.
    void ShowInfo() const;

    /// Visits the fields in JSON key order (reading and writing).
    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("id", r.id);
        v("item_power", r.item_power);
        v("item_refresh", r.item_refresh);
        v("item_life", r.item_life);
    }
};
