/*
 * Checks how texts and nicknames are picked by language. The tests write a small table file, load
 * it into the table's shared instance and query it while the ConfigLanguage override or the
 * language argument changes. Texts are chosen at the time of the call, so one load serves both
 * languages.
 */
#include <gtest/gtest.h>

#include "data/config/ConfigFixture.h"
#include "data/config/LanguageConfigTable.h"
#include "data/config/NickNameConfigTable.h"
#include "data/config/Utils.h"
#include "framework/core/AppConfig.h"

using namespace cfgtest;

class TextTablesTest : public ConfigTableFixture {};

TEST_F(TextTablesTest, GetLanguageFollowsTheBuildLanguage) {
    Write("LanguageConfig", Languages({{10002, "排位榜", "Rank"}, {10003, "对战榜", std::nullopt}}));
    auto* table = LanguageConfigTable::Inst();
    ASSERT_TRUE(Load(table));
    // Loading logs a message of its own, so the log is emptied here to let the last check prove
    // that lookups, even of unknown ids, log nothing.
    log.Clear();
    struct Case {
        const char* lang;
        int id;
        std::string expected;
    };
    // An id without a row gives Undefine_ plus the id, while a row lacking its English text gives
    // an empty string. The match on zh is case-sensitive, so ZH gets the English text.
    for (auto& c : std::vector<Case>{{"zh", 10002, "排位榜"},
                                     {"en", 10002, "Rank"},
                                     {"zh", 10003, "对战榜"},
                                     {"en", 10003, ""},  // only a Chinese text
                                     {"zh", 10099, "Undefine_10099"},
                                     {"en", 10099, "Undefine_10099"},
                                     {"ZH", 10002, "Rank"}}) {
        ConfigLanguage::SetOverride(c.lang);
        EXPECT_EQ(table->GetLanguage(c.id), c.expected) << c.lang << " " << c.id;
        EXPECT_EQ(Utils::GetLanguage(c.id), c.expected) << c.lang << " " << c.id;
    }
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(TextTablesTest, GetLanguageOnAnUnloadedTableIsUndefined) {
    EXPECT_EQ(Utils::GetLanguage(10002), "Undefine_10002");
}

TEST_F(TextTablesTest, RandomNameDrawsFromTheListOfTheLanguage) {
    // The second value picks the list: 1, 2 and -1 go to the Chinese names, 0 to the English ones.
    Write("NickNameConfig", NickNames({{1, 1, "清风"},
                                       {2, 2, "明月"},
                                       {3, -1, "青山"},
                                       {4, 0, "Breeze"},
                                       {5, 0, "Willow"},
                                       {4, 1, "重名"}}));
    auto* table = NickNameConfigTable::Inst();
    ASSERT_TRUE(Load(table));
    EXPECT_EQ(table->zhDataList.size(), 4u);  // the duplicate id still joins its list
    EXPECT_EQ(table->enDataList.size(), 2u);
    std::set<std::string> zh, en;
    // With even draws, 200 tries miss a given one of the four names with a chance of 0.75^200,
    // about 1e-25.
    for (int i = 0; i < 200; ++i) zh.insert(table->GetRandomName("zh"));
    for (const char* lang : {"en", "ZH", "", "zh-CN"})
        for (int i = 0; i < 50; ++i) en.insert(table->GetRandomName(lang));
    EXPECT_EQ(zh, std::set<std::string>({"清风", "明月", "青山", "重名"}));
    EXPECT_EQ(en, std::set<std::string>({"Breeze", "Willow"}));
}

TEST_F(TextTablesTest, RandomNameFromOneOrNoRow) {
    Write("NickNameConfig", NickNames({{1, 1, "清风"}}));
    auto* table = NickNameConfigTable::Inst();
    ASSERT_TRUE(Load(table));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(table->GetRandomName("zh"), "清风");
    EXPECT_EQ(table->GetRandomName("en"), "");  // no English names: an empty name, no crash
}

TEST_F(TextTablesTest, WithoutAnOverrideTheBuildConfigurationDecides) {
    Write("LanguageConfig", Languages({{10002, "排位榜", "Rank"}}));
    ASSERT_TRUE(Load(LanguageConfigTable::Inst()));
    ConfigLanguage::SetOverride(std::nullopt);
    // Reset before and after the checks, so that they do not depend on AppConfig state from
    // another test and leave none behind.
    AppConfig::Reset();
    ASSERT_NE(AppConfig::Inst(), nullptr);
    EXPECT_EQ(ConfigLanguage::Lang(), AppConfig::Inst()->Lang);
    EXPECT_EQ(Utils::GetLanguage(10002), AppConfig::Inst()->IsChinese() ? "排位榜" : "Rank");
    AppConfig::Reset();
}
