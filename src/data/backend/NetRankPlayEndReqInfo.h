#pragma once
#include <cstdint>
#include <string>

#include "data/backend/NetData.h"

/// Body of the rank-end request: the player and the running total.
class NetRankPlayEndReqInfo : public NetData {
public:
    std::string id;         ///< "uid_name" of the player
    int32_t max_score = 0;  ///< the player's running rank total

    /// Visits the fields in JSON key order (reading and writing).
    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("id", r.id);
        v("max_score", r.max_score);
    }
};
