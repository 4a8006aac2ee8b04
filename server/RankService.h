#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "server/Database.h"
#include "server/Router.h"

namespace poemserver {

/// The rank service: one list per language and list type (1 rank totals, 2 match ratings), keyed by
/// "uid_name". Answers a rank result with the 0-based position and a list request with the top entries
/// and the asker's own value.
class RankService {
public:
    static constexpr int32_t kRankList = 1;
    static constexpr int32_t kMatchList = 2;
    /// Entries a list request answers at most.
    static constexpr int kTopEntries = 100;

    explicit RankService(Database& db);
    /// Registers PUT /rankplayend/{lang} and PUT /ranklist/{lang}.
    void AddRoutes(Router& router);

    /// Stores a value under the key in a list; returns the key's 0-based position.
    int32_t Record(const std::string& lang, int32_t listType, const std::string& key, int32_t score);
    /// The key's 0-based position in a list, or -1 when the key is not listed.
    int32_t PositionOf(const std::string& lang, int32_t listType, const std::string& key);
    /// Puts a player's match rating in the match list of the language.
    void RecordMatchRating(const std::string& lang, const std::string& uid, const std::string& name,
                           int32_t rating);

private:
    ServerReply RankPlayEnd(const ServerRequest& request);
    ServerReply RankList(const ServerRequest& request);
    /// The key's stored value in a list, if it is listed.
    std::optional<int64_t> ScoreOf(const std::string& lang, int32_t listType, const std::string& key);
    /// How many entries of a list hold more than score.
    int32_t CountAbove(const std::string& lang, int32_t listType, int64_t score);
    Database& db_;
};

}  // namespace poemserver
