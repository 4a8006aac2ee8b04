#pragma once
#include <functional>
#include <memory>

#include "data/config/LevelConfigData.h"
#include "data/model/PoemWrapper.h"
#include "engine/core/Ref.h"
#include "game/BaseGame.h"

/// What the last rank question ended with, kept after its controller is gone so the result screen can
/// still read it.
struct RankGameOutcome {
    bool isRight = false;
    int levelScore = 0;
    int powerReward = 0;
};

/// The controller of one rank question: draws the level, runs its clock, scores the answer and adds the
/// energy reward. Each question gets a fresh controller on its own "GameCtrl" object.
class RankGame : public BaseGame {
public:
    /// Points of an instant right answer.
    static constexpr int SINGLE_LEVEL_MAX_SCORE = 1000;
    /// Energy of an instant right answer.
    static constexpr int FULL_POWER_REWARD = 8;

    /// The current controller (none once it is destroyed).
    static inline eng::Ref<RankGame> Inst;
    /// The outcome of the last question that ended; reset when a new question starts.
    static inline RankGameOutcome lastOutcome;

    /// Enters a new rank game, paying a LIFE after a lost game, else the mode's energy from the main screen.
    static void ContinueGame(bool fromMain);
    /// Starts a rank game without paying.
    static void _EnterGame();
    /// Opens the item-lacking dialog for a failed payment; its free way on starts a game without paying.
    static void OnItemLacking(int itemId, int msgLanId);
    /// Leaves rank mode: closes both rank screens and ends the controller.
    static void ExitGame();

    int levelId = 0;
    std::shared_ptr<const LevelConfigData> levelData;
    std::shared_ptr<const PoemWrapper> poemWrapper;
    /// Seconds elapsed in this question, counted only while neither paused nor ended.
    float gameTicker = 0;
    bool isPause = false;
    bool isGameEnd = false;
    bool isRight = false;
    int levelScore = 0;
    int powerReward = 0;
    /// Set by the rank play screen; run when the time is used up.
    std::function<void()> unSelectGameEndCallback;

    /// Seconds left, never below 0.
    float remainingTime() const;
    /// Share of the time left: 1 at the start, 0 at the time limit.
    float remainingPercent() const;

    /// Draws a level by the player's total and cuts its poem.
    void SetGameData();
    /// Starts the clock and turns the music down to its play level.
    void StartGame();
    /// Scores the answer (a time-out is (false, false)); only the first call counts.
    void OnGameEnd(bool isRight, bool hasTrick);
    /// Pauses and spends a refresh for another question, or offers the item-lacking dialog.
    void TryUseRefresh();
    /// Another question on the open rank play screen, with the clock back at 0.
    void RefreshGame();

    /// Points for a right answer with a share of the time left (truncated).
    static int ScoreFor(float remainingPercent);
    /// Energy for a right answer with a share of the time left (nearest, halves to even, 0..8).
    static int PowerRewardFor(float remainingPercent);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    /// Opens the rank play screen (again) with a new start time.
    static void OpenPlayPanel();
    void OnRefreshLacking();
};
