#pragma once
#include <cstdint>
#include <string>

#include "data/backend/NetData.h"

/// Reply of the rank-end request: the player's position.
class NetRankPlayEndResInfo : public NetData {
public:
    int32_t my_rank = 0;  ///< 0-based position in the list

    /// Visits the fields in JSON key order (reading and writing).
    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("my_rank", r.my_rank);
    }
};
