#pragma once
#include <cstdint>
#include <string>

#include "data/backend/NetData.h"

/// The player's rank total as the back end keeps it.
class NetRankPlayInfo : public NetData {
public:
    std::string id;
    int32_t maxscore = 0;  ///< the running total of rank scores

    NetRankPlayInfo() = default;
    NetRankPlayInfo(std::string id, int32_t maxscore);

    /// No id.
    bool IsNull() const;
    /// The id is set.
    bool IsOk() const;
    /// Writes "id: {0}, maxscore: {1}" to the log.
    void ShowInfo() const;

    /// Visits the fields in JSON key order (reading and writing).
    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("id", r.id);
        v("maxscore", r.maxscore);
    }
};
