#pragma once

/// What the main screen's mode and leaderboard buttons start.
class HomeActions {
public:
    /// Pays and enters a rank game, or offers the item-lacking dialog.
    static void EnterRank();
    /// Pays and starts matching, or offers the item-lacking dialog.
    static void EnterMatch();
    /// Opens the leaderboards on the rank tab.
    static void OpenLeaderboards();
};
