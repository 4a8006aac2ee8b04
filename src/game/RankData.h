#pragma once
#include <cstdint>
#include <string>

/// One leaderboard row.
struct RankData {
    std::string uid;
    std::string name;
    /// Always empty (the head picture comes from the uid).
    std::string headAddress;
    /// The value the rank service reports: rank total or match rating.
    int32_t scoreValue = 0;
    /// 1-based place in the sorted board; -1 for the player's own row when the player is not listed.
    int32_t rank = 0;
};
