#pragma once
#include <optional>
#include <string>

#include "data/backend/NetData.h"
#include "data/backend/NetRankPlayInfo.h"
#include "engine/core/Task.h"

/// The saved form of the rank record (entry "NetRankPlayInfo").
struct RankGameLocalData {
    std::string id;
    int maxscore = 0;
    int lastGameStatus = 0;

    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("id", r.id);
        v("maxscore", r.maxscore);
        v("lastGameStatus", r.lastGameStatus);
    }
};

/// The player's rank record: the running total of rank scores, the last position and whether the last
/// game was lost.
class RankGameData {
public:
    /// The sum of every rank score earned (not a maximum, whatever the name says).
    int maxScore = 0;
    /// 1-based position after the last game; -1 while the rank service has not answered; 0 before any game.
    int realTimeRank = 0;
    /// 0 when the last rank game was right, 1 when it was lost.
    int lastGameStatus = 0;

    bool lastGameIsDead() const { return lastGameStatus == 1; }

    /// A rank game ended: adds its score, forgets the position, notes win or loss, uploads and saves.
    void OnGameEnd(int playScore, bool isRight);
    /// Sends the total to the rank service (position and event 2002 on a reply), then to the back end.
    eng::Task<void> UploadRankEndInfo();

    void SaveToLocal() const;
    void LoadFromLocal();
    /// Takes the back end's total when the record is OK, then saves.
    void RestoreFromServer(const std::optional<NetRankPlayInfo>& info);
};
