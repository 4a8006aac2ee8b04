#pragma once
#include <string>

/// One player of a match: uid and display name.
struct MatchGamePlayer {
    std::string uid;
    std::string name;
};
