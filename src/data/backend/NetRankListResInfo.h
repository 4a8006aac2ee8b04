#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "data/backend/NetData.h"
#include "data/backend/NetJson.h"

/// Reply of the rank-list request: the listed players' scores and the asking player's own value.
class NetRankListResInfo : public NetData {
public:
    int32_t my_rank = 0;                       ///< 0-based position of the asking player (-1 when not listed)
    int32_t score_value = 0;                   ///< the asking player's own value in that list
    std::optional<NetRankListData> list_data;  ///< "uid_name" -> score; absent when the reply has none

    /// Visits the fields in JSON key order (reading and writing).
    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("my_rank", r.my_rank);
        v("score_value", r.score_value);
        v("list_data", r.list_data);
    }
};
