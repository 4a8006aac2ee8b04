/*
 * Binds the REST routes to handlers that check a request and then read or write player records
 * through the RecordTable members. Reads go through the public Find methods, and an absent record
 * becomes an empty object. Writes parse the body, validate the fields and only then store. The
 * results of the checks are not tested here, so a check can stop a handler only by throwing.
 * PutUser and PutMatchPlay group their steps in a Transaction on the shared Database.
 */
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

// The plain acknowledgement of the PUT handlers; PutUser builds its own because its answer also
// carries the items.
ServerReply Ok() {
    NetPutResult result;
    result.code = "ok";
    return ServerReply::Json(netjson::ToText(result));
}

}  // namespace

// db, ranks and info are kept by reference and must outlive the service, while start is copied.
// The record tables are initialised from db_, so db_ has to stay declared before them.
BackendService::BackendService(Database& db, RankService& ranks, const ServerInfoSettings& info,
                               StartingItems start)
    : db_(db), ranks_(ranks), info_(info), start_(start) {}

void BackendService::AddRoutes(Router& router) {
    // Wraps a private member function as a route handler. fn is captured by value because it is
    // gone once bind returns; this is captured as a pointer, so the service must outlive the
    // router's use of the handlers.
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
    return users_.Find(uid);
}

std::optional<NetItemsInfo> BackendService::FindItems(const std::string& uid) {
    return items_.Find(uid);
}

std::optional<NetRankPlayInfo> BackendService::FindRankPlay(const std::string& uid) {
    return rankPlay_.Find(uid);
}

std::optional<NetMatchPlayInfo> BackendService::FindMatchPlay(const std::string& uid) {
    return matchPlay_.Find(uid);
}

// The checked language from the path is echoed as the id; the other fields are the same for each
// language. The settings are read on each request, so a change to the referenced object shows in
// the next answer.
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

    // Both writes succeed or neither does: if storing the items throws, the destructor of tx rolls
    // the user back, so no player is registered without items. The checks come first, so a bad
    // request never opens a transaction.
    Transaction tx(db_);
    users_.Put(user);
    // A new player gets the starting items; a returning device keeps what it had.
    items_.PutIfMissing(NetItemsInfo(user.id, start_.power, start_.refresh, start_.life));
    tx.Commit();

    NetPutUserResult result;
    result.code = "ok";
    // Read back from the table rather than taken from start_, because a returning player may hold
    // other amounts: someone with 5 power left is told 5, not the default 30.
    result.items = FindItems(user.id);
    return ServerReply::Json(netjson::ToText(result));
}

// Level records are only written in this class; no route or Find method reads levels_.
ServerReply BackendService::PutLevel(const ServerRequest& request) {
    auto level = validate::Body<NetLevelInfo>(request.body, {"id", "userid", "level", "useseconds"});
    validate::Id(level.id);
    validate::Id(level.userid, "userid");
    validate::NonNegative(level.level, "level");
    validate::NonNegative(level.useseconds, "useseconds");
    levels_.Put(level);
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
    // Correct plays are part of the total: 5 of 5 is a possible record, 6 of 5 is not.
    validate::AtMost(match.correct_poem_play, "correct_poem_play", match.total_poem_play, "total_poem_play");

    // Covers the record, the user lookup and the rating call, so an exception from any of them
    // undoes the record. Code called in this block must not open another Transaction, since SQLite
    // does not nest BEGIN.
    Transaction tx(db_);
    matchPlay_.Put(match);
    // The match leaderboard shows registered players' ratings under their current name.
    if (auto user = FindUser(match.id))
        ranks_.RecordMatchRating(user->lang, user->id, user->name, match.eloscore);
    tx.Commit();
    return Ok();
}

ServerReply BackendService::GetRankPlay(const ServerRequest& request) {
    return RecordOrEmpty(FindRankPlay(validate::Id(request.params.at(0), "uid")));
}

// Unlike PutMatchPlay this touches no leaderboard, so the single write needs no Transaction around
// it.
ServerReply BackendService::PutRankPlay(const ServerRequest& request) {
    auto rank = validate::Body<NetRankPlayInfo>(request.body, {"id", "maxscore"});
    validate::Id(rank.id);
    validate::NonNegative(rank.maxscore, "maxscore");
    rankPlay_.Put(rank);
    return Ok();
}

// Each part is looked up separately and stays an empty optional when the player has no such
// record, so a player with items but no matches still gets the items back.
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

// The counts are absolute amounts that are stored as sent, not changes to add to the present ones.
ServerReply BackendService::PutItems(const ServerRequest& request) {
    auto items =
        validate::Body<NetItemsInfo>(request.body, {"id", "item_power", "item_refresh", "item_life"});
    validate::Id(items.id);
    validate::NonNegative(items.item_power, "item_power");
    validate::NonNegative(items.item_refresh, "item_refresh");
    validate::NonNegative(items.item_life, "item_life");
    items_.Put(items);
    return Ok();
}

}  // namespace poemserver
