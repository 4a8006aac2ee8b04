#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/model/PoemLineRecord.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/BaseGame.h"
#include "game/MatchGamePlayer.h"
#include "game/MatchGamePlayerScore.h"
#include "game/PoemResult.h"

struct GCUpdateGame;
struct GCEndGame;

/// The controller of one online match: paying, matching, both players' answers as they come in, and
/// the server's end of the game with the player's new match statistics.
class MatchGame : public BaseGame {
public:
    /// The live controller, or nullptr.
    static MatchGame* Inst() { return _inst.Get(); }

    std::string gameId;
    std::array<MatchGamePlayer, 2> playersData;  ///< the local player first
    std::vector<PoemLineRecord> poem_data;
    std::map<std::string, std::vector<PoemResult>> poemResultDict;
    int32_t levelIndex = 0;
    bool isGameBegin = false;
    bool IsGameEnd = false;
    std::array<MatchGamePlayerScore, 2> scoresData;  ///< the local player first
    int32_t beforeGameLevel = 0;
    /// The energy paid to enter this match (0 when a rewarded video paid for it): what a failure refunds.
    int32_t paidCost = 0;

    /// The main screen's match button and the result screen's play-again button.
    static void BeginGame();
    static void OnItemLacking(int itemId, int msgLanId);
    /// Opens the countdown with a new controller and starts matching; paid is the energy it cost.
    static void _ToMatching(int paid = 0);
    static void SendMatchGame();

    /// The server dealt a game; players come local first.
    static void ServerGameStart(const std::string& gameId, const std::array<MatchGamePlayer, 2>& players,
                                const std::vector<PoemLineRecord>& poem_data);
    void StartGame();
    void InitPoemResultDict();
    eng::Routine DelayCloseReady();

    /// The play screen's verdict on the current question.
    void OnLocalPoemResult(bool isRight, float useSeconds);
    /// Records one answer unless that question already has one.
    static void UpdatePoemResult(const std::string& gameId, const std::string& uid, int poemIndex, int result,
                                 float useSeconds);
    static void SendGameResult(int poemIndex, bool isRight, float useSeconds);
    static void OnServerUpdateGame(const GCUpdateGame& msg);
    static void OnServerGameEnd(const GCEndGame& msg);
    static void OnGameEnd(const std::array<MatchGamePlayerScore, 2>& scores);
    /// Leaves match mode: ends the connection, closes the match screens, destroys the controller when one
    /// lives and sets the music back; it needs no live controller, so every match screen can always leave.
    static void ExitGame();

    /// The local player's current question, or nullptr past the last one.
    const PoemLineRecord* GetCurrentLevelId() const;
    /// One player's result codes per question, in order.
    std::vector<int> GetResultArray(const std::string& uid) const;
    /// Whether a player other than the local one still has an unanswered question.
    bool IsWaitingOtherPlayer() const;

    /// Closes the matching countdown and destroys the controller (nothing calls it).
    static void CancelMatch();
    static void SendCancelMatch() {}

    /// The energy a match costs (game mode 1002); 0 when the table lacks the row.
    static int MatchCost();
    /// The result code of question index in a server bitmap: 2 (wrong) when bit index mod 32 is set, else 1.
    static int32_t ResultOf(int32_t bitmap, size_t index);

private:
    static inline eng::Ref<MatchGame> _inst;
};
