#pragma once
#include <cstdint>
#include <string>

#include "data/backend/NetData.h"

/// Body of the rank-list request: who asks and for which list.
class NetRankListReqInfo : public NetData {
public:
    std::string id;         ///< "uid_name" of the asking player
    int32_t list_type = 0;  ///< 1 the rank-score list, 2 the match list

    /// Visits the fields in JSON key order (reading and writing).
    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("id", r.id);
        v("list_type", r.list_type);
    }
};
