/*
 * Fetches the two leaderboards and holds them for the screens. A request marks its board as in
 * flight, clears the old rows and starts the shared coroutine, which waits for the reply, sorts it
 * and stores the result. Listeners learn of new rows through a separate event for each board, sent
 * only when the reply carried a list.
 */
#include "game/GameRankData.h"

#include <algorithm>

#include "data/backend/GameNet.h"
#include "data/model/GameModels.h"
#include "engine/core/Log.h"
#include "framework/core/EventID.h"
#include "framework/core/VeyEventManager.h"
#include "framework/services/AnalyticsEvents.h"
#include "framework/services/VeyAnalyst.h"

void GameRankData::RequestRankDataList() {
    if (isRankDataRequesting) return;
    eng::Log::Info("尝试请求冲榜排行数据");
    // Set before the coroutine starts, so a second call returns early until the reply has reset
    // it.
    isRankDataRequesting = true;
    ClearRankData();
    eng::Log::Info("正在请求冲榜排行数据");
    _ReqeustRankList(kRankListType).Observe();
    VeyAnalyst::Inst()->TrackEvent(
        AnalyticsEvents::Name(AnalyticsEvents::GetRankList, AnalyticsEvents::Lang()));
}

void GameRankData::RequestMatchDataList() {
    if (isMatchDataRequesting) return;
    eng::Log::Info("尝试请求匹配排行数据");
    isMatchDataRequesting = true;
    ClearMatchRankData();
    eng::Log::Info("正在请求匹配排行数据");
    _ReqeustRankList(kMatchListType).Observe();
    VeyAnalyst::Inst()->TrackEvent(
        AnalyticsEvents::Name(AnalyticsEvents::GetMatchList, AnalyticsEvents::Lang()));
}

std::vector<RankData> GameRankData::SortedRows(const NetRankListResInfo& reply, const std::string& uid,
                                               const std::string& name, RankData& mine) {
    std::vector<RankData> rows;
    if (reply.list_data) {
        rows.reserve(reply.list_data->size());
        for (const auto& [key, score] : *reply.list_data) {
            RankData row;
            // The uid ends at the first underscore and the name starts after the last: "u7_x_Ann"
            // gives "u7" and "Ann". A key without an underscore is all uid, with an empty name.
            size_t first = key.find('_');
            row.uid = key.substr(0, first);
            row.name = first == std::string::npos ? std::string() : key.substr(key.rfind('_') + 1);
            row.scoreValue = score;
            rows.push_back(std::move(row));
        }
    }
    // Equal scores keep the order of the reply's list, yet places stay distinct: 80, 90, 80
    // becomes 90, 80, 80 with places 1, 2, 3.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RankData& a, const RankData& b) { return a.scoreValue > b.scoreValue; });
    int own = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].rank = static_cast<int32_t>(i + 1);
        if (rows[i].uid == uid) own = rows[i].rank;
    }
    mine = RankData{uid, name, "", reply.score_value, own};
    return rows;
}

eng::Task<void> GameRankData::_ReqeustRankList(int list_type) {
    auto* player = GameModels::Inst()->playerData.get();
    // Copied before the wait, so the own row is matched against the player who asked even if the
    // player data changes meanwhile.
    std::string uid = player->uid();
    std::string name = player->name;
    NetRankListReqInfo req;
    req.id = player->uid_name();
    req.list_type = list_type;
    auto reply = co_await GameNet::Inst()->PostReqRankList(std::move(req));
    // The flags change before the reply is checked, so a failed request also ends the in-flight
    // state and the board can be asked for again.
    if (list_type == kRankListType) {
        isRankDataRequesting = false;
        IsRankDataReady = true;
    } else {
        isMatchDataRequesting = false;
        IsMatchDataReady = true;
    }
    if (!reply || !reply->list_data) co_return;
    RankData mine;
    auto rows = SortedRows(*reply, uid, name, mine);
    std::optional<RankData> ownRow;
    // SortedRows marks an unlisted player with -1; here that becomes an empty optional.
    if (mine.rank > 0) ownRow = std::move(mine);
    if (list_type == kRankListType) {
        rankDataList = std::move(rows);
        mineRankData = std::move(ownRow);
        VeyEventManager::Inst()->SendEvent(EventID::OnRankDataListReceived);
    } else if (list_type == kMatchListType) {
        matchDataList = std::move(rows);
        mineMatchRankData = std::move(ownRow);
        VeyEventManager::Inst()->SendEvent(EventID::OnMatchDataListReceived);
    }
}

void GameRankData::ClearRankData() {
    IsRankDataReady = false;
    mineRankData.reset();
    rankDataList.reset();
}

void GameRankData::ClearMatchRankData() {
    IsMatchDataReady = false;
    mineMatchRankData.reset();
    matchDataList.reset();
}

void GameRankData::ClearData() {
    ClearRankData();
    ClearMatchRankData();
}
