#pragma once
#include <cstdint>

namespace poemserver {

/// How the match server scores a game and moves ratings and levels (docs/match-server.md).
struct MatchRules {
    static constexpr int kRightPoints = 100;  ///< every right answer
    static constexpr int kSpeedPoints = 50;   ///< most a right answer earns for speed on top
    static constexpr int kEloK = 32;          ///< largest rating change of one game
    static constexpr int kLevelStep = 100;    ///< rating points per level

    /// Points of one right answer given after `seconds` of a question that allows `limitSeconds`.
    static int AnswerPoints(double seconds, double limitSeconds);
    /// The new rating after a game: result 1 won, 0.5 tie, 0 lost; never below 0.
    static int32_t NewRating(int32_t rating, int32_t opponentRating, double result);
    /// The level a rating stands for: 1 below 100 points, then one more per 100 points.
    static int32_t LevelOf(int32_t rating);
    /// The chance that a robot of this rating answers a question right.
    static double RobotAccuracy(int32_t rating);
};

}  // namespace poemserver
