#include "server/BackendService.h"

#include "data/backend/NetLevelInfo.h"
#include "data/backend/NetPutResult.h"
#include "data/backend/NetPutUserResult.h"
#include "data/backend/NetRestoreInfo.h"
#include "data/backend/NetServerInfo.h"
#include "server/Validate.h"

namespace poemserver {

namespace {

/// A stored record, or an empty object for a player the back end does not know.
template <class R>
ServerReply RecordOrEmpty(const std::optional<R>& record) {
    return ServerReply::Json(record ? netjson::ToText(*record) : "{}");
}

ServerReply Ok() {
    NetPutResult result;
    result.code = "ok";
    return ServerReply::Json(netjson::ToText(result));
}

int32_t Int32(int64_t v) {
    return static_cast<int32_t>(v);
}

}  // namespace

BackendService::BackendService(Database& db, RankService& ranks, const ServerInfoSettings& info,
                               StartingItems start)
    : db_(db), ranks_(ranks), info_(info), start_(start) {}

void BackendService::AddRoutes(Router& router) {
    auto bind = [this](ServerReply (BackendService::*fn)(const ServerRequest&)) {
        return [this, fn](const ServerRequest& r) { return (this->*fn)(r); };
    };
    router.Add(Method::Get, "/serverinfo/lumaverse/{}", bind(&BackendService::ServerInfo));
    router.Add(Method::Get, "/user/{}", bind(&BackendService::GetUser));
    router.Add(Method::Put, "/user", bind(&BackendService::PutUser));
    router.Add(Method::Put, "/levelinfo", bind(&BackendService::PutLevel));
    router.Add(Method::Get, "/matchplayinfo/{}", bind(&BackendService::GetMatchPlay));
    router.Add(Method::Put, "/matchplayinfo", bind(&BackendService::PutMatchPlay));
    router.Add(Method::Get, "/rankplayinfo/{}", bind(&BackendService::GetRankPlay));
    router.Add(Method::Put, "/rankplayinfo", bind(&BackendService::PutRankPlay));
    router.Add(Method::Get, "/restoredata/{}", bind(&BackendService::Restore));
    router.Add(Method::Get, "/items/{}", bind(&BackendService::GetItems));
    router.Add(Method::Put, "/items", bind(&BackendService::PutItems));
}

std::optional<NetUserInfo> BackendService::FindUser(const std::string& uid) {
    auto q = db_.Prepare("SELECT id, name, lang FROM users WHERE id = ?1");
    q.Bind(1, uid);
    if (!q.Step()) return std::nullopt;
    return NetUserInfo(q.Text(0), q.Text(1), q.Text(2));
}

std::optional<NetItemsInfo> BackendService::FindItems(const std::string& uid) {
    auto q = db_.Prepare("SELECT id, item_power, item_refresh, item_life FROM items WHERE id = ?1");
    q.Bind(1, uid);
    if (!q.Step()) return std::nullopt;
    return NetItemsInfo(q.Text(0), Int32(q.Int(1)), Int32(q.Int(2)), Int32(q.Int(3)));
}

std::optional<NetRankPlayInfo> BackendService::FindRankPlay(const std::string& uid) {
    auto q = db_.Prepare("SELECT id, maxscore FROM rank_play WHERE id = ?1");
    q.Bind(1, uid);
    if (!q.Step()) return std::nullopt;
    return NetRankPlayInfo(q.Text(0), Int32(q.Int(1)));
}

std::optional<NetMatchPlayInfo> BackendService::FindMatchPlay(const std::string& uid) {
    auto q = db_.Prepare(
        "SELECT id, level, eloscore, total_poem_play, correct_poem_play FROM match_play WHERE id = ?1");
    q.Bind(1, uid);
    if (!q.Step()) return std::nullopt;
    return NetMatchPlayInfo(q.Text(0), Int32(q.Int(1)), Int32(q.Int(2)), Int32(q.Int(3)), Int32(q.Int(4)));
}

ServerReply BackendService::ServerInfo(const ServerRequest& request) {
    NetServerInfo info;
    info.id = validate::Lang(request.params.at(0));
    info.server_status = "ok";
    info.rank_server = info_.rankServer;
    info.match_server = info_.matchServer;
    info.ios_version = info_.iosVersion;
    info.android_version = info_.androidVersion;
    return ServerReply::Json(netjson::ToText(info));
}

ServerReply BackendService::GetUser(const ServerRequest& request) {
    return RecordOrEmpty(FindUser(validate::Id(request.params.at(0), "uid")));
}

ServerReply BackendService::PutUser(const ServerRequest& request) {
    auto user = validate::Body<NetUserInfo>(request.body, {"id", "name", "lang"});
    validate::Id(user.id);
    validate::Text(user.name, "name", validate::kMaxNameBytes);
    validate::Lang(user.lang);

    Transaction tx(db_);
    db_.Prepare(
           "INSERT INTO users (id, name, lang) VALUES (?1, ?2, ?3) "
           "ON CONFLICT (id) DO UPDATE SET name = excluded.name, lang = excluded.lang")
        .Bind(1, user.id)
        .Bind(2, user.name)
        .Bind(3, user.lang)
        .Run();
    // A new player gets the starting items; a returning device keeps what it had.
    db_.Prepare(
           "INSERT OR IGNORE INTO items (id, item_power, item_refresh, item_life) VALUES (?1, ?2, ?3, ?4)")
        .Bind(1, user.id)
        .Bind(2, int64_t{start_.power})
        .Bind(3, int64_t{start_.refresh})
        .Bind(4, int64_t{start_.life})
        .Run();
    tx.Commit();

    NetPutUserResult result;
    result.code = "ok";
    result.items = FindItems(user.id);
    return ServerReply::Json(netjson::ToText(result));
}

ServerReply BackendService::PutLevel(const ServerRequest& request) {
    auto level = validate::Body<NetLevelInfo>(request.body, {"id", "userid", "level", "useseconds"});
    validate::Id(level.id);
    validate::Id(level.userid, "userid");
    validate::NonNegative(level.level, "level");
    validate::NonNegative(level.useseconds, "useseconds");
    db_.Prepare(
           "INSERT INTO level_info (id, userid, level, useseconds) VALUES (?1, ?2, ?3, ?4) "
           "ON CONFLICT (id) DO UPDATE SET userid = excluded.userid, level = excluded.level, "
           "useseconds = excluded.useseconds")
        .Bind(1, level.id)
        .Bind(2, level.userid)
        .Bind(3, int64_t{level.level})
        .Bind(4, int64_t{level.useseconds})
        .Run();
    return Ok();
}

ServerReply BackendService::GetMatchPlay(const ServerRequest& request) {
    return RecordOrEmpty(FindMatchPlay(validate::Id(request.params.at(0), "uid")));
}

ServerReply BackendService::PutMatchPlay(const ServerRequest& request) {
    auto match = validate::Body<NetMatchPlayInfo>(
        request.body, {"id", "level", "eloscore", "total_poem_play", "correct_poem_play"});
    validate::Id(match.id);
    validate::NonNegative(match.level, "level");
    validate::NonNegative(match.total_poem_play, "total_poem_play");
    validate::NonNegative(match.correct_poem_play, "correct_poem_play");
    validate::NonNegative(match.eloscore, "eloscore");
    validate::AtMost(match.correct_poem_play, "correct_poem_play", match.total_poem_play, "total_poem_play");

    Transaction tx(db_);
    db_.Prepare(
           "INSERT INTO match_play (id, level, eloscore, total_poem_play, correct_poem_play) "
           "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (id) DO UPDATE SET level = excluded.level, "
           "eloscore = excluded.eloscore, total_poem_play = excluded.total_poem_play, "
           "correct_poem_play = excluded.correct_poem_play")
        .Bind(1, match.id)
        .Bind(2, int64_t{match.level})
        .Bind(3, int64_t{match.eloscore})
        .Bind(4, int64_t{match.total_poem_play})
        .Bind(5, int64_t{match.correct_poem_play})
        .Run();
    // The match leaderboard shows registered players' ratings under their current name.
    if (auto user = FindUser(match.id))
        ranks_.RecordMatchRating(user->lang, user->id, user->name, match.eloscore);
    tx.Commit();
    return Ok();
}

ServerReply BackendService::GetRankPlay(const ServerRequest& request) {
    return RecordOrEmpty(FindRankPlay(validate::Id(request.params.at(0), "uid")));
}

ServerReply BackendService::PutRankPlay(const ServerRequest& request) {
    auto rank = validate::Body<NetRankPlayInfo>(request.body, {"id", "maxscore"});
    validate::Id(rank.id);
    validate::NonNegative(rank.maxscore, "maxscore");
    db_.Prepare(
           "INSERT INTO rank_play (id, maxscore) VALUES (?1, ?2) "
           "ON CONFLICT (id) DO UPDATE SET maxscore = excluded.maxscore")
        .Bind(1, rank.id)
        .Bind(2, int64_t{rank.maxscore})
        .Run();
    return Ok();
}

ServerReply BackendService::Restore(const ServerRequest& request) {
    const std::string& uid = validate::Id(request.params.at(0), "uid");
    NetRestoreInfo restore;
    restore.match_play_info = FindMatchPlay(uid);
    restore.rank_play_info = FindRankPlay(uid);
    restore.items_info = FindItems(uid);
    return ServerReply::Json(netjson::ToText(restore));
}

ServerReply BackendService::GetItems(const ServerRequest& request) {
    return RecordOrEmpty(FindItems(validate::Id(request.params.at(0), "uid")));
}

ServerReply BackendService::PutItems(const ServerRequest& request) {
    auto items =
        validate::Body<NetItemsInfo>(request.body, {"id", "item_power", "item_refresh", "item_life"});
    validate::Id(items.id);
    validate::NonNegative(items.item_power, "item_power");
    validate::NonNegative(items.item_refresh, "item_refresh");
    validate::NonNegative(items.item_life, "item_life");
    db_.Prepare(
           "INSERT INTO items (id, item_power, item_refresh, item_life) VALUES (?1, ?2, ?3, ?4) "
           "ON CONFLICT (id) DO UPDATE SET item_power = excluded.item_power, "
           "item_refresh = excluded.item_refresh, item_life = excluded.item_life")
        .Bind(1, items.id)
        .Bind(2, int64_t{items.item_power})
        .Bind(3, int64_t{items.item_refresh})
        .Bind(4, int64_t{items.item_life})
        .Run();
    return Ok();
}

}  // namespace poemserver
