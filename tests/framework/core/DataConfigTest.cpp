/*
 * Covers DataConfig, which reads five identifiers from one JSON resource. The first Inst call
 * settles the outcome for good, even when the resource is absent or broken, so each test writes
 * its file before that call unless lateness is the point. The fixture's Reset calls are what allow
 * a new read from one test to the next.
 */
#include <gtest/gtest.h>

#include "framework/core/DataConfig.h"
#include "support/EngineFixture.h"
#include "support/TempAssetRoot.h"

namespace {

class DataConfigTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DataConfig::Reset();
    }
    void TearDown() override {
        DataConfig::Reset();
        EngineFixture::TearDown();
    }
    // Flattens the fields in a fixed order so that one comparison covers them all; the expected
    // lists below must follow the same order.
    static std::vector<std::string> Ids(const DataConfig& c) {
        return {c.AnalyticsAppId, c.AdGameIdAndroid, c.AdGameIdiOS, c.AdGameIdAndroidEn, c.AdGameIdiOSEn};
    }
    TempAssetRoot assets;
};

TEST_F(DataConfigTest, ReadsAllFiveIds) {
    assets.WriteResource("DataConfig", R"({"AnalyticsAppId":"a1","AdGameIdAndroid":"b2","AdGameIdiOS":"c3",
        "AdGameIdAndroidEn":"d4","AdGameIdiOSEn":"e5","Other":"ignored"})");
    EXPECT_EQ(Ids(*DataConfig::Inst()), (std::vector<std::string>{"a1", "b2", "c3", "d4", "e5"}));
}

TEST_F(DataConfigTest, OnlyAnalyticsIdLeavesAdIdsEmpty) {
    assets.WriteResource("DataConfig", R"({"AnalyticsAppId":"only"})");
    EXPECT_EQ(Ids(*DataConfig::Inst()), (std::vector<std::string>{"only", "", "", "", ""}));
}

TEST_F(DataConfigTest, NonTextValuesGiveTheirText) {
    // A number is turned into its digits here rather than rejected as a wrong type, and null gives
    // an empty text.
    assets.WriteResource("DataConfig", R"({"AdGameIdAndroid":4123456,"AdGameIdiOS":null})");
    EXPECT_EQ(DataConfig::Inst()->AdGameIdAndroid, "4123456");
    EXPECT_EQ(DataConfig::Inst()->AdGameIdiOS, "");
}

TEST_F(DataConfigTest, MissingResourceGivesEmptyIdsAndIsNotReadAgain) {
    DataConfig* first = DataConfig::Inst();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Ids(*first), (std::vector<std::string>(5, "")));
    // Written too late on purpose: the empty object from the first access is already stored, so
    // "late" must not appear.
    assets.WriteResource("DataConfig", R"({"AnalyticsAppId":"late"})");
    EXPECT_EQ(DataConfig::Inst(), first);
    EXPECT_EQ(DataConfig::Inst()->AnalyticsAppId, "") << "the empty object was stored for good";
}

TEST_F(DataConfigTest, MalformedResourceIsLoggedWithItsNameAndKeepsEmptyIds) {
    // The text breaks off before the value, so parsing fails.
    assets.WriteResource("DataConfig", R"({"AnalyticsAppId": )");
    DataConfig* config = DataConfig::Inst();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(Ids(*config), (std::vector<std::string>(5, "")));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"DataConfig\""));
    // Clearing first means that a second parse of the broken text would be noticed as a new error.
    log.Clear();
    EXPECT_EQ(DataConfig::Inst(), config);
    EXPECT_TRUE(log.Lines(eng::LogLevel::Error).empty()) << "not read again";
}

}  // namespace
