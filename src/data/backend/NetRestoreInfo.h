#pragma once
#include <optional>

#include "data/backend/NetData.h"
#include "data/backend/NetItemsInfo.h"
#include "data/backend/NetMatchPlayInfo.h"
#include "data/backend/NetRankPlayInfo.h"

/// Reply of the restore route: the player's records the back end holds, each possibly absent.
class NetRestoreInfo : public NetData {
public:
    std::optional<NetMatchPlayInfo> match_play_info;
    std::optional<NetRankPlayInfo> rank_play_info;
    std::optional<NetItemsInfo> items_info;

    /// Visits the fields in JSON key order (reading and writing).
    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("match_play_info", r.match_play_info);
        v("rank_play_info", r.rank_play_info);
        v("items_info", r.items_info);
    }
};
