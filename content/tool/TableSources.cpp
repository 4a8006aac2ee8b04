/*
 * Builds the bytes of the configuration tables and checks that their contents fit together. For a
 * JSON table, BuildTable picks by name two small functions, one that reads a row and one that
 * wraps the finished rows, and BuildRows runs them over the array. Poems and levels arrive as
 * structs and have builders of their own. CheckContent looks at the parsed JSON, not the built
 * bytes, and expects rows that BuildTable has already accepted. Errors of form throw at once,
 * while errors of content are collected in a list.
 */
#include "TableSources.h"

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <sstream>

#include "schemas/GameModeConfig_generated.h"
#include "schemas/ItemConfig_generated.h"
#include "schemas/LanguageConfig_generated.h"
#include "schemas/LevelConfig_generated.h"
#include "schemas/MoreGameConfig_generated.h"
#include "schemas/NickNameConfig_generated.h"
#include "schemas/PoemConfig_generated.h"
#include "schemas/StoreConfig_generated.h"
#include "schemas/TitleConfig_generated.h"

namespace content {
namespace {

using flatbuffers::FlatBufferBuilder;
using flatbuffers::Offset;
using nlohmann::json;

// Reads the fields of one JSON row by schema name and reports leftovers.
class Row {
public:
    // Keeps a reference to the row, so the JSON must outlive this object.
    Row(const json& row, std::string where) : row_(row), where_(std::move(where)) {
        if (!row.is_object()) throw SourceError(where_ + ": a row must be a JSON object");
    }
    int32_t Int(const char* key, bool required = false) {
        // Noting the key is what lets Done tell a known field from a misspelt one.
        used_.insert(key);
        auto it = row_.find(key);
        if (it == row_.end()) {
            if (required) throw SourceError(fmt::format("{}: \"{}\" is missing", where_, key));
            // An optional number that is absent reads as 0. An explicit null is not an integer and
            // throws, unlike in Str, which takes null as absent.
            return 0;
        }
        if (!it->is_number_integer())
            throw SourceError(fmt::format("{}: \"{}\" must be an integer", where_, key));
        // Read as 64 bits first, so that 3000000000 is reported as out of range instead of being
        // cut down to 32 bits.
        auto v = it->get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX)
            throw SourceError(fmt::format("{}: \"{}\" is out of range", where_, key));
        return static_cast<int32_t>(v);
    }
    Offset<flatbuffers::String> Str(FlatBufferBuilder& b, const char* key) {
        used_.insert(key);
        auto it = row_.find(key);
        // A zero offset makes FlatBuffers leave the field out of the row. An empty string is
        // different: it is stored as a text of length 0.
        if (it == row_.end() || it->is_null()) return 0;
        if (!it->is_string()) throw SourceError(fmt::format("{}: \"{}\" must be a text", where_, key));
        return b.CreateString(it->get<std::string>());
    }
    // Call this after all reads of the row; a field not asked for by then counts as unknown.
    void Done() const {
        for (auto& [key, value] : row_.items())
            if (!used_.count(key)) throw SourceError(fmt::format("{}: unknown field \"{}\"", where_, key));
    }

private:
    const json& row_;
    std::string where_;
    std::set<std::string> used_;
};

// makeRow reads one row and returns the offset of its table; makeRoot turns the vector of offsets
// into the root. FlatBuffers needs children finished before their parents, hence rows, then
// vector, then root.
template <class RowT, class MakeRow, class MakeRoot>
Bytes BuildRows(const json& rows, const std::string& where, MakeRow makeRow, MakeRoot makeRoot) {
    if (!rows.is_array()) throw SourceError(where + ": the file must hold a JSON array of rows");
    FlatBufferBuilder b(1 << 16);
    std::vector<Offset<RowT>> out;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows are counted from 1 in messages, so the first element is "row 1".
        Row r(rows[i], fmt::format("{} row {}", where, i + 1));
        out.push_back(makeRow(b, r));
        r.Done();
    }
    b.Finish(makeRoot(b, b.CreateVector(out)));
    // The builder owns its buffer and dies on return, so the bytes are copied out.
    return Bytes(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize());
}

}  // namespace

// These names serve both as the source file names and as the keys BuildTable knows, so a new JSON
// table needs an entry here and a branch there.
const std::vector<std::string>& JsonTables() {
    static const std::vector<std::string> names = {"GameModeConfig", "ItemConfig",  "LanguageConfig",
                                                   "TitleConfig",    "StoreConfig", "MoreGameConfig",
                                                   "NickNameConfig"};
    return names;
}

const std::vector<int>& RequiredLanguageIds() {
    // Built once, on first use. The ranges include both ends, which gives 6 + 24 + 5 + 6 + 1 = 42
    // ids. Ids in the gaps, such as 10034 to 10038, are not demanded.
    static const std::vector<int> ids = [] {
        std::vector<int> v = {10002, 10003, 10005, 10006, 10007, 10008};
        for (int id = 10010; id <= 10033; ++id) v.push_back(id);
        for (int id = 10039; id <= 10043; ++id) v.push_back(id);
        for (int id = 10046; id <= 10051; ++id) v.push_back(id);
        v.push_back(10054);
        return v;
    }();
    return ids;
}

json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SourceError("cannot read " + file.string());
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        // The parser's message gives the position but not the file, so the path is put in front.
        throw SourceError(file.string() + ": " + e.what());
    }
}

// In the JSON tables ID is the one mandatory field; other numbers fall back to 0 and other texts
// are left out. A key read here must match the JSON exactly, including the lower case ones of
// MoreGameConfig.
Bytes BuildTable(const std::string& table, const json& rows, const std::string& where) {
    if (table == "GameModeConfig")
        return BuildRows<SingleGameModeConfigData>(
            rows, where,
            [](auto& b, Row& r) {
                int id = r.Int("ID", true), item = r.Int("ItemId"), amount = r.Int("ItemAmount");
                return CreateSingleGameModeConfigData(b, id, item, amount);
            },
            [](auto& b, auto v) { return CreateGameModeConfig(b, v); });
    if (table == "ItemConfig")
        return BuildRows<SingleItemConfigData>(
            rows, where,
            [](auto& b, Row& r) {
                int id = r.Int("ID", true);
                // The text is created before the row function is called, because FlatBuffers does
                // not allow a string to be created while a table is open. The other branches
                // follow the same order.
                auto icon = r.Str(b, "Icon");
                int init = r.Int("InitAmount");
                return CreateSingleItemConfigData(b, id, icon, init);
            },
            [](auto& b, auto v) { return CreateItemConfig(b, v); });
    if (table == "LanguageConfig")
        return BuildRows<SingleLanguageConfigData>(
            rows, where,
            [](auto& b, Row& r) {
                int id = r.Int("ID", true);
                auto zh = r.Str(b, "Chinese");
                auto en = r.Str(b, "English");
                return CreateSingleLanguageConfigData(b, id, zh, en);
            },
            [](auto& b, auto v) { return CreateLanguageConfig(b, v); });
    if (table == "TitleConfig")
        return BuildRows<SingleTitleConfigData>(
            rows, where,
            [](auto& b, Row& r) {
                int id = r.Int("ID", true);
                auto title = r.Str(b, "Title");
                int score = r.Int("Score");
                return CreateSingleTitleConfigData(b, id, title, score);
            },
            [](auto& b, auto v) { return CreateTitleConfig(b, v); });
    if (table == "StoreConfig")
        return BuildRows<SingleStoreConfigData>(
            rows, where,
            [](auto& b, Row& r) {
                // AddItemId and LanId refer to rows of other tables, which cannot be seen here;
                // CheckContent verifies them.
                int id = r.Int("ID", true), item = r.Int("AddItemId"), num = r.Int("AddItemNum"),
                    lan = r.Int("LanId"), ads = r.Int("AdNum");
                auto product = r.Str(b, "ProductId");
                return CreateSingleStoreConfigData(b, id, item, num, lan, ads, product);
            },
            [](auto& b, auto v) { return CreateStoreConfig(b, v); });
    if (table == "MoreGameConfig")
        return BuildRows<SingleMoreGameConfigData>(
            rows, where,
            [](auto& b, Row& r) {
                int id = r.Int("ID", true);
                auto name = r.Str(b, "name");
                auto lang = r.Str(b, "lang");
                auto platform = r.Str(b, "platform");
                auto url = r.Str(b, "url");
                auto address = r.Str(b, "address");
                return CreateSingleMoreGameConfigData(b, id, name, lang, platform, url, address);
            },
            [](auto& b, auto v) { return CreateMoreGameConfig(b, v); });
    if (table == "NickNameConfig")
        return BuildRows<SingleNickNameConfigData>(
            rows, where,
            [](auto& b, Row& r) {
                int id = r.Int("ID", true), lang = r.Int("Lang");
                auto name = r.Str(b, "NickName");
                return CreateSingleNickNameConfigData(b, id, lang, name);
            },
            [](auto& b, auto v) { return CreateNickNameConfig(b, v); });
    // PoemConfig and LevelConfig also end here, as they are not made from JSON rows but by the two
    // functions below.
    throw SourceError("no such table: " + table);
}

// The Direct variant creates the strings itself from C strings, so a text would end at an embedded
// zero byte. The temporary from JoinLengths lives until the push_back is complete, long enough to
// be copied.
Bytes BuildPoemTable(const std::vector<BuiltPoem>& poems) {
    FlatBufferBuilder b(1 << 20);
    std::vector<Offset<SinglePoemConfigData>> rows;
    rows.reserve(poems.size());
    for (const auto& p : poems)
        rows.push_back(CreateSinglePoemConfigDataDirect(b, p.id, p.mainDifficulty, p.sideDifficulty,
                                                        p.title.c_str(), p.author.c_str(), p.content.c_str(),
                                                        JoinLengths(p.lengths).c_str()));
    b.Finish(CreatePoemConfig(b, b.CreateVector(rows)));
    return Bytes(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize());
}

// A level row holds three numbers and no text, so it needs no offsets prepared beforehand.
Bytes BuildLevelTable(const std::vector<BuiltLevel>& levels) {
    FlatBufferBuilder b(1 << 16);
    std::vector<Offset<SingleLevelConfigData>> rows;
    rows.reserve(levels.size());
    for (const auto& l : levels) rows.push_back(CreateSingleLevelConfigData(b, l.levelId, l.poemId, l.time));
    b.Finish(CreateLevelConfig(b, b.CreateVector(rows)));
    return Bytes(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize());
}

// Returns all the problems found; an empty list means the content may be written. A table absent
// from the map is not reported as a problem but throws from at().
std::vector<std::string> CheckContent(const std::map<std::string, json>& tables,
                                      const std::vector<BuiltPoem>& poems,
                                      const std::vector<BuiltLevel>& levels) {
    std::vector<std::string> problems;
    // Indexes a table by ID and reports repeats on the way; of two rows with the same ID the first
    // is kept. The pointers lead into the caller's JSON, which must stay unchanged meanwhile.
    auto ids = [&](const std::string& table) {
        std::map<int, const json*> out;
        for (const auto& row : tables.at(table)) {
            int id = row.value("ID", 0);
            if (!out.emplace(id, &row).second)
                problems.push_back(fmt::format("{}: duplicate ID {}", table, id));
        }
        return out;
    };
    auto modes = ids("GameModeConfig");
    for (int id : {1001, 1002})
        if (!modes.count(id)) problems.push_back(fmt::format("GameModeConfig: game mode {} is missing", id));
    auto items = ids("ItemConfig");
    for (int id : {1001, 1002, 1003}) {
        auto it = items.find(id);
        if (it == items.end())
            problems.push_back(fmt::format("ItemConfig: item {} is missing", id));
        else if (it->second->value("Icon", std::string()).empty())
            problems.push_back(fmt::format("ItemConfig: item {} has no icon", id));
    }
    auto texts = ids("LanguageConfig");
    // Applies to all rows of the table, including ids that are not in the required list.
    for (auto& [id, row] : texts)
        if (row->value("Chinese", std::string()).empty() || row->value("English", std::string()).empty())
            problems.push_back(fmt::format("LanguageConfig: text {} lacks a Chinese or an English text", id));
    for (int id : RequiredLanguageIds())
        if (!texts.count(id)) problems.push_back(fmt::format("LanguageConfig: text {} is missing", id));
    auto stores = ids("StoreConfig");
    for (auto& [id, row] : stores) {
        // A pack without LanId counts as naming text 0 and is reported unless such a text exists.
        // AddItemId is treated the same way.
        if (!texts.count(row->value("LanId", 0)))
            problems.push_back(fmt::format("StoreConfig: pack {} names text {} that does not exist", id,
                                           row->value("LanId", 0)));
        if (!items.count(row->value("AddItemId", 0)))
            problems.push_back(fmt::format("StoreConfig: pack {} grants an unknown item", id));
    }
    auto titles = ids("TitleConfig");
    std::set<int> titleScores;
    for (auto& [id, row] : titles)
        if (!titleScores.insert(row->value("Score", 0)).second)
            problems.push_back(fmt::format("TitleConfig: two titles share score {}", row->value("Score", 0)));
    // The set is sorted, so its first element is the lowest score whatever the order of the rows.
    // The test for no titles comes first because an empty set has no first element.
    if (titles.empty() || *titleScores.begin() != 0)
        problems.push_back("TitleConfig: the first title must start at score 0");
    // Called just for its report of duplicate IDs; the index itself is not needed.
    ids("MoreGameConfig");
    auto names = ids("NickNameConfig");
    int zh = 0, en = 0;
    // A Lang other than 0 counts as Chinese, and 0 or a missing Lang as English.
    for (auto& [id, row] : names) (row->value("Lang", 0) != 0 ? zh : en)++;
    if (zh == 0 || en == 0) problems.push_back("NickNameConfig: both languages need at least one name");

    std::set<int> poemIds;
    for (const auto& p : poems) poemIds.insert(p.id);
    for (size_t i = 0; i < levels.size(); ++i) {
        // The row order matters too: the third level must carry id 3, so 1, 3, 2 gives two
        // problems although no id is missing.
        if (levels[i].levelId != static_cast<int>(i) + 1)
            problems.push_back(fmt::format("LevelConfig: level ids must run 1..N, found {} at {}",
                                           levels[i].levelId, i + 1));
        if (!poemIds.count(levels[i].poemId))
            problems.push_back(fmt::format("LevelConfig: level {} asks poem {} that does not exist",
                                           levels[i].levelId, levels[i].poemId));
    }
    // A collection in which no poem survived the selection is caught here, since PlanLevels makes
    // one level per poem.
    if (levels.empty()) problems.push_back("LevelConfig: there are no levels");
    return problems;
}

}  // namespace content
