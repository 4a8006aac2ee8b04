#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"

/// The captured lines that are exactly one of the wanted texts, in the order they were written: a test
/// compares them with the wanted list to check both that each line came and that they came in that order.
inline std::vector<std::string> LinesAmong(const eng::LogCapture& log,
                                           const std::vector<std::string>& wanted) {
    std::vector<std::string> seen;
    for (const auto& record : log.Records())
        if (std::find(wanted.begin(), wanted.end(), record.text) != wanted.end()) seen.push_back(record.text);
    return seen;
}
