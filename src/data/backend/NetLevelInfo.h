#pragma once
#include <cstdint>
#include <string>

#include "data/backend/NetData.h"

/// A solo level's time for the back end ("uid_level" id).
class NetLevelInfo : public NetData {
public:
    std::string id;      ///< "uid_level"
    std::string userid;  ///< the player's uid
    int32_t level = 0;
    int32_t useseconds = 0;

    NetLevelInfo() = default;
    /// Names the record after the current player's uid and the level.
    NetLevelInfo(int32_t level, int32_t useseconds);

    /// Visits the fields in JSON key order (reading and writing).
    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("id", r.id);
        v("userid", r.userid);
        v("level", r.level);
        v("useseconds", r.useseconds);
    }
};
