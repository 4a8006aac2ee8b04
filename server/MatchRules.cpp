/*
 * Pure arithmetic for points, ratings, levels and robot skill; no state is kept.
 */
#include "server/MatchRules.h"

#include <algorithm>
#include <cmath>

namespace poemserver {

int MatchRules::AnswerPoints(double seconds, double limitSeconds) {
    if (limitSeconds <= 0) return kRightPoints;
    // Half the time used earns half the bonus: 5 of 10 seconds gives 125 points.
    double left = std::clamp(1.0 - seconds / limitSeconds, 0.0, 1.0);
    return kRightPoints + static_cast<int>(std::floor(kSpeedPoints * left));
}

int32_t MatchRules::NewRating(int32_t rating, int32_t opponentRating, double result) {
    // Equal ratings expect 0.5, so a win at 1000 against 1000 gives 1016.
    double expected = 1.0 / (1.0 + std::pow(10.0, (opponentRating - rating) / 400.0));
    double next = rating + kEloK * (result - expected);
    return static_cast<int32_t>(std::max(0.0, std::round(next)));
}

int32_t MatchRules::LevelOf(int32_t rating) {
    return 1 + std::max(rating, 0) / kLevelStep;
}

double MatchRules::RobotAccuracy(int32_t rating) {
    return std::clamp(0.5 + rating / 2000.0, 0.5, 0.95);
}

}  // namespace poemserver
