#pragma once
#include <memory>

#include "data/model/PoemWrapper.h"
#include "engine/core/Ref.h"
#include "game/BaseGame.h"

/// The controller of the solo level being played: starts levels (free of charge), records answers and moves
/// on to the next open level. It outlives the play screen, so Inst() keeps the last level played.
class SoloGame : public BaseGame {
public:
    /// Language id of the toast shown when every level is cleared.
    static constexpr int kAllClearedText = 10054;

    /// The current controller, or nullptr before the first level.
    static SoloGame* Inst() { return inst_.Get(); }

    /// The level row being played.
    int levelId = 0;
    /// The level's poem, cut.
    std::shared_ptr<const PoemWrapper> poemWrapper;

    /// Starts a level: a new controller, the level's poem and the play screen (with the start second as its
    /// data) and the quieter play music; logs and opens nothing when the level or its poem is missing.
    static void StartGame(int levelId);
    /// The play screen's answer of the current level, with the whole seconds it took.
    void OnGameEnd(bool isRight, int duration);
    /// Plays the next playable level, or shows the all-cleared toast.
    static void ContinueGame();
    /// After a right answer: the level after the current one when it is playable.
    static void ToNextLevel();
    /// After a wrong answer: the current level again.
    static void TryAgain();
    /// A level picked in the level list.
    static void ToSpecificLevel(int levelId);

private:
    static inline eng::Ref<SoloGame> inst_;
};
