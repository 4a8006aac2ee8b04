#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "data/backend/NetItemsInfo.h"
#include "data/backend/NetLevelInfo.h"
#include "data/backend/NetMatchPlayInfo.h"
#include "data/backend/NetRankPlayInfo.h"
#include "data/backend/NetUserInfo.h"
#include "server/Database.h"
#include "server/RankService.h"
#include "server/RecordTable.h"
#include "server/Router.h"

namespace poemserver {

/// What the server-information route tells the game.
struct ServerInfoSettings {
    std::string rankServer;   ///< base address of the rank service
    std::string matchServer;  ///< WebSocket address of the match server
    std::string iosVersion = "1.0";
    std::string androidVersion = "1.0";
};

/// Items a newly registered player starts with.
struct StartingItems {
    int32_t power = 30;
    int32_t refresh = 3;
    int32_t life = 3;
};

/// The REST back end: server information and each player's records (user, items, rank total, match
/// statistics, level times). Per-player GETs of an unknown player answer an empty object.
class BackendService {
public:
    BackendService(Database& db, RankService& ranks, const ServerInfoSettings& info,
                   StartingItems start = {});
    /// Registers every route of the back end.
    void AddRoutes(Router& router);

    std::optional<NetUserInfo> FindUser(const std::string& uid);
    std::optional<NetItemsInfo> FindItems(const std::string& uid);
    std::optional<NetRankPlayInfo> FindRankPlay(const std::string& uid);
    std::optional<NetMatchPlayInfo> FindMatchPlay(const std::string& uid);

private:
    ServerReply ServerInfo(const ServerRequest& request);
    ServerReply GetUser(const ServerRequest& request);
    ServerReply PutUser(const ServerRequest& request);
    ServerReply PutLevel(const ServerRequest& request);
    ServerReply GetMatchPlay(const ServerRequest& request);
    ServerReply PutMatchPlay(const ServerRequest& request);
    ServerReply GetRankPlay(const ServerRequest& request);
    ServerReply PutRankPlay(const ServerRequest& request);
    ServerReply Restore(const ServerRequest& request);
    ServerReply GetItems(const ServerRequest& request);
    ServerReply PutItems(const ServerRequest& request);

    Database& db_;
    RankService& ranks_;
    const ServerInfoSettings& info_;
    StartingItems start_;
    RecordTable<NetUserInfo> users_{db_, "users"};
    RecordTable<NetItemsInfo> items_{db_, "items"};
    RecordTable<NetRankPlayInfo> rankPlay_{db_, "rank_play"};
    RecordTable<NetMatchPlayInfo> matchPlay_{db_, "match_play"};
    RecordTable<NetLevelInfo> levels_{db_, "level_info"};
};

}  // namespace poemserver
