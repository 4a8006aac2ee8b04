#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Task.h"
#include "framework/core/VeySingleton.h"
#include "game/RankData.h"

struct NetRankListResInfo;

/// The two leaderboards (rank scores and match ratings), asked of the rank service each time a screen
/// needs one: sorted rows with 1-based places and the player's own row.
class GameRankData : public VeySingleton<GameRankData> {
public:
    static constexpr int kRankListType = 1;
    static constexpr int kMatchListType = 2;

    /// The rows of each board, highest first; none while a request is out and after a failed one.
    std::optional<std::vector<RankData>> rankDataList;
    std::optional<std::vector<RankData>> matchDataList;
    /// The player's own row of each board, or none.
    std::optional<RankData> mineRankData;
    std::optional<RankData> mineMatchRankData;
    /// A reply for that board came back (successful or not) since it was last cleared.
    bool IsRankDataReady = false;
    bool IsMatchDataReady = false;
    /// A request for that board is out.
    bool isRankDataRequesting = false;
    bool isMatchDataRequesting = false;

    /// Asks for the rank-score board, unless a request for it is out.
    void RequestRankDataList();
    /// Asks for the match board, unless a request for it is out.
    void RequestMatchDataList();
    /// Sends the list request of a type and takes its reply.
    eng::Task<void> _ReqeustRankList(int list_type);

    void ClearRankData();
    void ClearMatchRankData();
    /// Forgets both boards.
    void ClearData();

    /// The reply's rows, sorted highest first with places 1, 2, ...; the own row's place is that of the
    /// last row carrying the player's uid (-1 when none does).
    static std::vector<RankData> SortedRows(const NetRankListResInfo& reply, const std::string& uid,
                                            const std::string& name, RankData& mine);
};
