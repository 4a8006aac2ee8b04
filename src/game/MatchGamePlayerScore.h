#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// One player's final result of a match as the server scored it.
struct MatchGamePlayerScore {
    std::string uid;
    std::string name;
    int32_t gameScore = 0;
    int32_t eloScore = 0;         ///< the new rating
    int32_t level = 0;            ///< the new match level
    std::vector<int32_t> result;  ///< per question: 1 right, 2 wrong

    /// The number of right answers.
    int GetCorrectCount() const;
};
