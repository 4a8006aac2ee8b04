/*
 * Keeps ranked lists in the rank_list table and answers the two rank requests from it. A row is
 * identified by language, list type and key, and positions are not stored but counted from the
 * scores when asked for. Both handlers check the path and body first, then go through the same
 * score lookup and count, so a reported result and a list request agree on what a position means.
 */
#include "server/RankService.h"

#include "data/backend/NetRankListReqInfo.h"
#include "data/backend/NetRankListResInfo.h"
#include "data/backend/NetRankPlayEndReqInfo.h"
#include "data/backend/NetRankPlayEndResInfo.h"
#include "server/Validate.h"

namespace poemserver {

namespace {

/// The uid part of a "uid_name" key.
std::string UidOf(const std::string& key) {
    // Cuts at the first underscore: "42_a_b" gives "42". Without one, find returns npos and the
    // whole key is taken.
    return key.substr(0, key.find('_'));
}

}  // namespace

RankService::RankService(Database& db) : db_(db) {}

// The handlers capture this, so the service has to live as long as the router may dispatch to it.
void RankService::AddRoutes(Router& router) {
    router.Add(Method::Put, "/rankplayend/{}", [this](const ServerRequest& r) { return RankPlayEnd(r); });
    router.Add(Method::Put, "/ranklist/{}", [this](const ServerRequest& r) { return RankList(r); });
}

// The new score replaces the old one even when it is lower. ON CONFLICT needs a unique index over
// exactly these three columns; uid is left alone on an update because the same key yields the same
// uid.
int32_t RankService::Record(const std::string& lang, int32_t listType, const std::string& key,
                            int32_t score) {
    db_.Prepare(
           "INSERT INTO rank_list (lang, list_type, key, uid, score) VALUES (?1, ?2, ?3, ?4, ?5) "
           "ON CONFLICT (lang, list_type, key) DO UPDATE SET score = excluded.score")
        .Bind(1, lang)
        .Bind(2, int64_t{listType})
        .Bind(3, key)
        .Bind(4, UidOf(key))
        .Bind(5, int64_t{score})
        .Run();
    return PositionOf(lang, listType, key);
}

int32_t RankService::PositionOf(const std::string& lang, int32_t listType, const std::string& key) {
    auto score = ScoreOf(lang, listType, key);
    return score ? CountAbove(lang, listType, *score) : -1;
}

std::optional<int64_t> RankService::ScoreOf(const std::string& lang, int32_t listType,
                                            const std::string& key) {
    auto own = db_.Prepare("SELECT score FROM rank_list WHERE lang = ?1 AND list_type = ?2 AND key = ?3");
    own.Bind(1, lang).Bind(2, int64_t{listType}).Bind(3, key);
    if (!own.Step()) return std::nullopt;
    return own.Int(0);
}

// Counting strictly higher scores gives a 0-based position that ties share: with 90, 80, 80 and
// 70, both 80s are at 1 and 70 is at 3.
int32_t RankService::CountAbove(const std::string& lang, int32_t listType, int64_t score) {
    auto above =
        db_.Prepare("SELECT COUNT(*) FROM rank_list WHERE lang = ?1 AND list_type = ?2 AND score > ?3");
    above.Bind(1, lang).Bind(2, int64_t{listType}).Bind(3, score);
    // The result needs no check for a missing row: COUNT(*) without GROUP BY yields one row,
    // holding 0 for an empty list.
    above.Step();
    return static_cast<int32_t>(above.Int(0));
}

void RankService::RecordMatchRating(const std::string& lang, const std::string& uid, const std::string& name,
                                    int32_t rating) {
    Record(lang, kMatchList, uid + "_" + name, rating);
}

ServerReply RankService::RankPlayEnd(const ServerRequest& request) {
    const std::string& lang = validate::Lang(request.params.at(0));
    auto body = validate::Body<NetRankPlayEndReqInfo>(request.body, {"id", "max_score"});
    validate::Id(body.id);
    validate::NonNegative(body.max_score, "max_score");
    NetRankPlayEndResInfo result;
    result.my_rank = Record(lang, kRankList, body.id, body.max_score);
    return ServerReply::Json(netjson::ToText(result));
}

ServerReply RankService::RankList(const ServerRequest& request) {
    const std::string& lang = validate::Lang(request.params.at(0));
    auto body = validate::Body<NetRankListReqInfo>(request.body, {"id", "list_type"});
    validate::Id(body.id);
    // Refused here with a 400, since an unknown type would otherwise look like an empty list.
    if (body.list_type != kRankList && body.list_type != kMatchList)
        throw RequestError(400, "list_type must be 1 or 2");

    NetRankListResInfo result;
    // Created before the loop, which writes through it, so a list without rows still has its empty
    // container. Ordering ties by key keeps the answer the same from one request to the next.
    result.list_data.emplace();
    auto top = db_.Prepare(
        "SELECT key, score FROM rank_list WHERE lang = ?1 AND list_type = ?2 ORDER BY score DESC, key ASC "
        "LIMIT ?3");
    top.Bind(1, lang).Bind(2, int64_t{body.list_type}).Bind(3, int64_t{kTopEntries});
    while (top.Step()) result.list_data->emplace_back(top.Text(0), static_cast<int32_t>(top.Int(1)));

    // The asker's own value is looked up once and gives both the position and the value.
    auto score = ScoreOf(lang, body.list_type, body.id);
    // An asker who is not listed gets position -1 and value 0; the position tells this apart from
    // a stored score of 0.
    result.my_rank = score ? CountAbove(lang, body.list_type, *score) : -1;
    result.score_value = score ? static_cast<int32_t>(*score) : 0;
    return ServerReply::Json(netjson::ToText(result));
}

}  // namespace poemserver
