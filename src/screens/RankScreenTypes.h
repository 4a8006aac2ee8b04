#pragma once

/// Registers the rank screens, the leaderboard screen and their widgets with the layout loader.
class RankScreenTypes {
public:
    static void RegisterAll();
};
