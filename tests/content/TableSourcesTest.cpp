/*
 * Checks the way from JSON rows to game content. BuildTable turns the rows of one table into a
 * FlatBuffers file or throws a SourceError whose message names the place. CheckContent looks at
 * all tables, poems and levels together and returns its findings as a list of texts.
 */
#include <gtest/gtest.h>

#include "TableSources.h"
#include "schemas/GameModeConfig_generated.h"
#include "schemas/LanguageConfig_generated.h"

using nlohmann::json;

TEST(TableSourcesTest, RowsBecomeAVerifiedFile) {
    auto bytes =
        content::BuildTable("LanguageConfig", json::parse(R"([{"ID": 10002, "Chinese": "排位榜"}])"), "t");
    flatbuffers::Verifier verifier(bytes.data(), bytes.size());
    // Verified before any field is read, because FlatBuffers accessors follow the offsets in the
    // bytes without checking them.
    ASSERT_TRUE(VerifyLanguageConfigBuffer(verifier));
    auto* root = GetLanguageConfig(bytes.data());
    ASSERT_EQ(root->data()->size(), 1u);
    EXPECT_EQ(root->data()->Get(0)->ID(), 10002);
    EXPECT_EQ(root->data()->Get(0)->Chinese()->str(), "排位榜");
    EXPECT_EQ(root->data()->Get(0)->English(), nullptr);  // absent stays absent
}

TEST(TableSourcesTest, BadRowsAreReportedWithTheirPlace) {
    struct Case {
        const char* rows;
        const char* message;
    };
    // The fourth case uses 2 to the power of 32, a value that no 32-bit integer can hold.
    for (auto& c : std::vector<Case>{{R"([{"ItemId": 1}])", "GameModeConfig.json row 1: \"ID\" is missing"},
                                     {R"([{"ID": 1}, {"ID": "2"}])", "row 2: \"ID\" must be an integer"},
                                     {R"([{"ID": 1, "Cost": 3}])", "unknown field \"Cost\""},
                                     {R"([{"ID": 4294967296}])", "out of range"},
                                     {R"({"ID": 1})", "JSON array"},
                                     {R"([7])", "JSON object"}}) {
        try {
            content::BuildTable("GameModeConfig", json::parse(c.rows), "GameModeConfig.json");
            // Reached only when BuildTable accepts the bad rows; without this line a missing
            // exception would pass unnoticed.
            ADD_FAILURE() << c.rows;
        } catch (const content::SourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(TableSourcesTest, CheckContentNamesWhatTheGameWouldMiss) {
    std::map<std::string, json> tables;
    // Each table exists but is empty, so the items and texts the game needs are reported as
    // missing.
    for (const auto& name : content::JsonTables()) tables[name] = json::array();
    tables["GameModeConfig"] = json::parse(R"([{"ID": 1001, "ItemAmount": 5}])");
    tables["StoreConfig"] = json::parse(R"([{"ID": 1, "AddItemId": 1001, "LanId": 123}])");
    tables["TitleConfig"] = json::parse(R"([{"ID": 1, "Title": "a", "Score": 10}])");
    // The second level has id 3 at position 2 and asks poem 9 while only poem 1 exists, which
    // gives the last two findings.
    std::vector<content::BuiltLevel> levels = {{1, 1, 15}, {3, 9, 15}};
    std::vector<content::BuiltPoem> poems(1);
    poems[0].id = 1;
    auto problems = content::CheckContent(tables, poems, levels);
    // Searches for a part of a finding, so neither the order nor the full wording is fixed.
    auto has = [&](const std::string& text) {
        for (auto& p : problems)
            if (p.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("game mode 1002 is missing"));
    EXPECT_TRUE(has("item 1003 is missing"));
    EXPECT_TRUE(has("text 10054 is missing"));
    EXPECT_TRUE(has("names text 123"));
    EXPECT_TRUE(has("first title must start at score 0"));
    EXPECT_TRUE(has("both languages"));
    EXPECT_TRUE(has("found 3 at 2"));
    EXPECT_TRUE(has("asks poem 9"));
}
