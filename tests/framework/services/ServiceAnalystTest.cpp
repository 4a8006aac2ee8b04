/*
 * Checks how analytics events get from the VeyAnalyst singleton into files, and how event names
 * are built. Each test that uses the component writes the app id first, because the component
 * reads it when it starts, one frame after creation. Events tracked from then on are buffered by
 * the shared session and written out when the component is removed. The tests therefore destroy it
 * and step a frame before they read the files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Device.h"
#include "framework/core/AppConfig.h"
#include "framework/core/DataConfig.h"
#include "framework/services/AnalyticsEvents.h"
#include "framework/services/ServiceAnalyst.h"
#include "framework/services/VeyAnalyst.h"
#include "support/EngineFixture.h"
#include "support/TempAssetRoot.h"

namespace {

class ServiceAnalystTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        assets.WriteResource("AndroidAppConfig", R"({"ChannelName":"Huawei","Lang":"zh"})");
        AppConfig::Reset();
        DataConfig::Reset();
    }
    void TearDown() override {
        // The session is shared by all tests, so one left open by a failed test would still be
        // active in the next.
        eng::AnalyticsService::Shared().End();
        DataConfig::Reset();
        AppConfig::Reset();
        EngineFixture::TearDown();
    }
    void WriteAppId(const std::string& id) {
        assets.WriteResource("DataConfig", R"({"AnalyticsAppId":")" + id + R"("})");
        // DataConfig keeps what it has read, so without the reset a new id would go unnoticed.
        DataConfig::Reset();
    }
    // Parses every line of every file in the analytics folder as one JSON event. Order is kept
    // within a file, but files come in no fixed order.
    std::vector<nlohmann::json> Written() {
        std::vector<nlohmann::json> out;
        std::error_code ec;
        // With the error code given, a missing folder yields an empty range instead of an
        // exception, so "nothing written" comes back as an empty list.
        for (auto& f : std::filesystem::directory_iterator(dataDir() / "analytics", ec)) {
            std::ifstream in(f.path());
            for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        }
        return out;
    }
    TempAssetRoot assets;
};

TEST_F(ServiceAnalystTest, EventsBeforeTheComponentStartsAreDroppedAndLaterOnesCarryChannelAndDevice) {
    WriteAppId("poem-app");
    VeyAnalyst* analyst = VeyAnalyst::Inst();
    EXPECT_EQ(analyst->GetGameObject().GetName(), "VeyAnalyst");
    // Even an explicit Init() does not open the session. That happens in the first frame, so
    // "Early" is lost.
    analyst->Init();
    analyst->TrackEvent("Early");
    EXPECT_FALSE(eng::AnalyticsService::Shared().SessionActive()) << "nothing starts at creation";
    Frames(1);
    EXPECT_TRUE(static_cast<ServiceAnalyst*>(analyst)->inited);
    EXPECT_TRUE(eng::AnalyticsService::Shared().SessionActive());
    analyst->TrackEvent("SoloGameStart_3_zh");
    analyst->TrackEvent("SoloGameStart_3_zh");
    eng::GameObject::Destroy(analyst->gameObject());
    Frames(1);  // removal ends the session, which writes what is buffered
    EXPECT_FALSE(eng::AnalyticsService::Shared().SessionActive());
    auto lines = Written();
    ASSERT_EQ(lines.size(), 2u) << "twice, once per start; the early one is lost";
    EXPECT_EQ(lines[0]["name"], "SoloGameStart_3_zh");
    EXPECT_EQ(lines[0]["channel"], "Huawei");
    EXPECT_EQ(lines[0]["profile"], eng::Device::UniqueIdentifier());
}

// An empty id keeps the component uninitialised even after several frames. Not even the analytics
// folder is created.
TEST_F(ServiceAnalystTest, WithoutAnAppIdNothingIsSentForTheWholeRun) {
    WriteAppId("");
    VeyAnalyst* analyst = VeyAnalyst::Inst();
    Frames(1);
    analyst->TrackEvent("RankGameStart_zh");
    Frames(3);
    EXPECT_FALSE(static_cast<ServiceAnalyst*>(analyst)->inited);
    EXPECT_FALSE(eng::AnalyticsService::Shared().SessionActive()) << "no session started";
    eng::GameObject::Destroy(analyst->gameObject());
    Frames(1);
    EXPECT_TRUE(Written().empty());
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "analytics"));
}

TEST_F(ServiceAnalystTest, EventNamesCarryTheirValuesAndTheLanguage) {
    using namespace AnalyticsEvents;
    EXPECT_EQ(Lang(), "zh");
    // The value goes before the language: 12 and "zh" give SoloGameStart_12_zh.
    EXPECT_EQ(Name(SoloGameStart, 12, Lang()), "SoloGameStart_12_zh");
    EXPECT_EQ(Name(FortuneGet, 3001, "en"), "FortuneGet_3001_en");
    // Patterns without a number take only the language, which has to end up as the suffix.
    for (const char* pattern : {RankGameStart, MatchingStart, MatchGameStart, MatchGameNetworkError,
                                GetRankList, GetMatchList, ADStarted, ADCompleted}) {
        std::string zh = Name(pattern, "zh");
        std::string en = Name(pattern, "en");
        EXPECT_NE(zh, en);
        EXPECT_EQ(zh.substr(zh.size() - 3), "_zh");
    }
}

}  // namespace
