#pragma once
#include <optional>
#include <string>

/// One rank title and the total rank score from which it holds.
struct TitleConfigData {
    int id = 0;                        ///< title id
    std::optional<std::string> title;  ///< title text
    int score = 0;                     ///< total rank score from which the title holds
};
