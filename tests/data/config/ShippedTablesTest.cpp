// The configuration tables built from content/ load and hold what the game relies on.
#include <gtest/gtest.h>

#include "TableSources.h"
#include "data/config/ConfigLanguage.h"
#include "data/config/GameConfigTables.h"
#include "data/config/GameModeConfigTable.h"
#include "data/config/ItemConfigTable.h"
#include "data/config/LanguageConfigTable.h"
#include "data/config/LevelConfigTable.h"
#include "data/config/MoreGameConfigTable.h"
#include "data/config/NickNameConfigTable.h"
#include "data/config/PoemConfigTable.h"
#include "data/config/StoreConfigTable.h"
#include "data/config/TitleConfigTable.h"
#include "data/model/PoemWrapper.h"
#include "engine/core/Platform.h"
#include "support/AwaitTask.h"
#include "support/EngineFixture.h"

// Loads the complete set of real tables before each test, through the same InitTables call that
// fills them in sequence. The tests then check links between tables, which no single load
// verifies.
class ShippedTablesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto task = GameConfigTables::InitTables();
        ASSERT_TRUE(StepUntilDone(engine(), task, 20));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can count on
        // loaded tables.
        ASSERT_FALSE(task.IsFailed()) << "the shipped tables did not load";
    }
    void TearDown() override {
        // Language and platform are process-wide settings that some tests here change, so they are
        // put back even when a test fails.
        ConfigLanguage::SetOverride(std::nullopt);
        eng::Platform::SetCurrent(eng::RuntimePlatform::Android);
        EngineFixture::TearDown();
    }
};

TEST_F(ShippedTablesTest, LoadWithoutErrors) {
    EXPECT_TRUE(log.Lines(eng::LogLevel::Error).empty());
    // InitTables loads this table last, so its message shows that the whole sequence ran.
    EXPECT_TRUE(log.Contains("Table NickNameConfig Loaded!"));
}

TEST_F(ShippedTablesTest, EconomyRowsExist) {
    for (int mode : {1001, 1002}) {
        auto row = GameModeConfigTable::Inst()->Get(mode);
        ASSERT_NE(row, nullptr) << mode;
        EXPECT_GT(row->consumeItemAmount, 0);
        // The item a mode consumes must have a row of its own.
        EXPECT_NE(ItemConfigTable::Inst()->Get(row->consumeItemId), nullptr);
    }
    for (int item : {1001, 1002, 1003}) {
        auto icon = ItemConfigTable::Inst()->GetIcon(item);
        // Asserted rather than expected, because the next line dereferences the optional.
        ASSERT_TRUE(icon.has_value());
        EXPECT_FALSE(icon->empty());
    }
    auto* store = StoreConfigTable::Inst();
    EXPECT_GE(store->fortuneStoreItemList.size(), 3u);
    for (const auto& pack : store->fortuneStoreItemList) {
        EXPECT_NE(ItemConfigTable::Inst()->Get(pack->addItemId), nullptr);
        EXPECT_GT(pack->addItemNum, 0);
    }
}

TEST_F(ShippedTablesTest, EveryTextTheGameUsesExistsInBothLanguages) {
    auto* texts = LanguageConfigTable::Inst();
    std::vector<int> ids = content::RequiredLanguageIds();
    // Store packs name their description by text id, so those ids are checked along with the fixed
    // list.
    for (const auto& pack : StoreConfigTable::Inst()->fortuneStoreItemList) ids.push_back(pack->desLanId);
    for (const char* lang : {"zh", "en"}) {
        ConfigLanguage::SetOverride(lang);
        for (int id : ids) {
            auto text = texts->GetLanguage(id);
            // The two checks catch different gaps: a row without a text in this language gives an
            // empty string, and a missing row gives the Undefine_ text.
            EXPECT_FALSE(text.empty()) << lang << " " << id;
            EXPECT_EQ(text.find("Undefine_"), std::string::npos) << lang << " " << id;
        }
    }
    // Placeholders the callers fill.
    ConfigLanguage::SetOverride("en");
    EXPECT_NE(texts->GetLanguage(10029).find("{1}"), std::string::npos);
    // Looks for a backslash followed by the letter n, two characters in the stored text, not for a
    // real line break.
    EXPECT_NE(texts->GetLanguage(10032).find("\\n"), std::string::npos);
    EXPECT_NE(texts->GetLanguage(10033).find("{1}"), std::string::npos);
}

TEST_F(ShippedTablesTest, LevelsRunOneToNAndEachPoemIsAskable) {
    auto* levels = LevelConfigTable::Inst();
    auto* poems = PoemConfigTable::Inst();
    ASSERT_GE(levels->LevelIdList.size(), 300u);
    EXPECT_EQ(levels->MinLevelId(), 1);
    // Together with the check of each position below, this proves that the ids are 1 to N in
    // order, without gaps or repeats.
    EXPECT_EQ(levels->MaxLevelId(), static_cast<int>(levels->LevelIdList.size()));
    for (size_t i = 0; i < levels->LevelIdList.size(); ++i) {
        ASSERT_EQ(levels->LevelIdList[i], static_cast<int>(i) + 1);
        auto level = levels->Get(levels->LevelIdList[i]);
        // Ids are in place but the poem may not be, so a level pointing to an unknown poem stops
        // the test here.
        ASSERT_NE(level->poem(), nullptr) << level->levelId;
        EXPECT_GE(level->time, 15);
    }
    size_t signs = 0;
    // Counted before the loop below, whose operator[] adds an empty list for a length the index
    // does not have.
    for (auto& [length, list] : poems->lengthOfIdAndLineIndexDict) signs += list.size();
    size_t singles = 0;
    for (const auto& poem : poems->GetAllPoem()) {
        PoemWrapper cut(poem);
        auto lengths = cut.GetSingleLineLengthArray();
        singles += lengths.size();
        // A poem whose lines are all shorter than two would fail here.
        EXPECT_TRUE(std::any_of(lengths.begin(), lengths.end(), [](int n) { return n >= 2; })) << poem->id;
        for (size_t i = 0; i < lengths.size(); ++i) {
            const auto& list = poems->lengthOfIdAndLineIndexDict[lengths[i]];
            // The sign is rebuilt from poem id and line index, as in 12 * 1000 + 2 = 12002 for the
            // third line of poem 12.
            EXPECT_NE(std::find(list.begin(), list.end(), poem->id * 1000 + static_cast<int>(i)), list.end())
                << poem->id << " line " << i;
        }
    }
    // Each line was found under its own sign, so equal totals mean that the index holds nothing
    // beyond these lines.
    EXPECT_EQ(signs, singles);
}

TEST_F(ShippedTablesTest, TitlesNicknamesAndMoreGames) {
    auto* titles = TitleConfigTable::Inst();
    ASSERT_GE(titles->dataList.size(), 8u);
    // The list is sorted by score, so a first title at 0 means that a score of 0 or more has
    // reached a title.
    EXPECT_EQ(titles->dataList.front()->score, 0);
    auto* names = NickNameConfigTable::Inst();
    EXPECT_GE(names->zhDataList.size(), 50u);
    EXPECT_GE(names->enDataList.size(), 50u);
    // The list is filtered by both platform and language, so each of the four pairs needs at least
    // one row.
    for (auto platform : {eng::RuntimePlatform::Android, eng::RuntimePlatform::IPhonePlayer})
        for (const char* lang : {"zh", "en"}) {
            eng::Platform::SetCurrent(platform);
            ConfigLanguage::SetOverride(lang);
            EXPECT_FALSE(MoreGameConfigTable::Inst()->GetMoreGames().empty()) << lang;
        }
}
