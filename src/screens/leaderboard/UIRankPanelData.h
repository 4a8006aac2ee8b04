#pragma once

/// The two leaderboards.
enum class GameMode : int {
    Rank = 0,   ///< the rank-score list
    Match = 1,  ///< the match list
};

/// What the leaderboard screen is opened with: the tab shown first.
class UIRankPanelData {
public:
    GameMode mode = GameMode::Rank;
};
