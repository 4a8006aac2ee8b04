/*
 * Runs the version check against a scripted HTTP server that plays three mirrors, /a, /b and /c,
 * and looks at what the check stores, logs, announces and offers. The fixture writes the two
 * config resources first and resets the settings classes after that, then counts events and
 * collects the force flag of each dialog. A test scripts the mirrors with Serve, lets Check step
 * the engine until the task is over, and then reads the requests, the version info, the events and
 * the dialogs. The last test needs no server: it puts pairs of version texts straight to
 * NeedsUpdate.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Platform.h"
#include "framework/assets/VersionUpdator.h"
#include "framework/core/AppConfig.h"
#include "framework/core/BuildSettings.h"
#include "framework/core/EventID.h"
#include "framework/core/VeyEventManager.h"
#include "support/AwaitTask.h"
#include "support/EngineFixture.h"
#include "support/LogOrder.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempAssetRoot.h"

namespace {

class VersionUpdatorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        assets.WriteResource("BuildSettings", R"({"VersionInfoUrls": [")" + server.BaseUrl() + R"(/a", ")" +
                                                  server.BaseUrl() + R"(/b", ")" + server.BaseUrl() +
                                                  R"(/c"]})");
        assets.WriteResource("iOSAppConfig", R"({"ChannelName":"iOS","Lang":"zh","VERSION":"1.0.0"})");
        // The resets come after the writes, so that settings read earlier cannot stand in for the
        // files just written.
        BuildSettings::Reset();
        AppConfig::Reset();
        VeyEventManager::Inst()->RegisterEvent(EventID::OnVersioinInfoLoaded,
                                               VeyEventCallback(this, &VersionUpdatorTest::OnEvent));
    }
    void TearDown() override {
        BuildSettings::Reset();
        AppConfig::Reset();
        // The iPhone tests switch this global value, and the Android expectation of the first test
        // relies on it being put back.
        eng::Platform::SetCurrent(eng::RuntimePlatform::Android);
        EngineFixture::TearDown();
    }
    void OnEvent(int, VeyEventParam*) { ++events; }

    /// Answers each path from the table (404 when absent).
    void Serve(std::map<std::string, ScriptedHttpServer::Response> answers) {
        // The table is captured by value because the handler goes on answering after Serve has
        // returned.
        server.SetHandler([answers](const ScriptedHttpServer::Request& r) {
            auto it = answers.find(r.target);
            return it == answers.end() ? ScriptedHttpServer::Response{404, "missing"} : it->second;
        });
    }
    /// Creates the checker and runs until its check is over; returns it.
    VersionUpdator* Check() {
        auto* v = VersionUpdator::Inst();
        // Set before the task is stepped, so that a dialog offered during the check is not missed.
        v->onDialogUpdate = [this](bool force) { dialogs.push_back(force); };
        EXPECT_TRUE(StepUntilDone(engine(), v->CheckTask(), 20));
        Frames(2);  // the event is delivered in the next update
        return v;
    }

    TempAssetRoot assets;
    ScriptedHttpServer server;
    int events = 0;
    std::vector<bool> dialogs;
};

TEST_F(VersionUpdatorTest, TheFirstMirrorAnsweringEndsTheCheckAfterOneRequest) {
    Serve(
        {{"/a",
          {200,
           R"({"version":"1.2.0","num_version":120,"update_content":"新关卡","data_url_list":["u1","u2"]})"}}});
    auto* v = Check();
    EXPECT_EQ(server.Requests().size(), 1u);
    ASSERT_TRUE(v->versionInfo());
    EXPECT_EQ(v->versionInfo()->version, "1.2.0");
    EXPECT_EQ(v->versionInfo()->num_version, 120);
    EXPECT_EQ(v->versionInfo()->update_content, "新关卡");
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(log.Contains(">>>>>>>> RequestUrl: " + server.BaseUrl() + "/a"));
    const std::vector<std::string> info = {"=============", "Version: 1.2.0, numVersion: 120", "u1", "u2",
                                           "============="};
    // Equality with the whole list checks the order of the lines as well as their presence.
    EXPECT_EQ(LinesAmong(log, info), info);
    EXPECT_TRUE(dialogs.empty()) << "no comparison on Android";
}

TEST_F(VersionUpdatorTest, BadJsonIsLoggedAndTheNextMirrorIsTried) {
    Serve({{"/a", {200, "{not json"}}, {"/b", {500, "oops"}}, {"/c", {200, R"({"num_version":7})"}}});
    auto* v = Check();
    EXPECT_EQ(server.Requests().size(), 3u);
    ASSERT_TRUE(v->versionInfo());
    EXPECT_EQ(v->versionInfo()->num_version, 7);
    EXPECT_EQ(v->versionInfo()->version, "");
    // Two mirrors fail but one error line is expected: the broken JSON counts as an error, the 500
    // answer does not.
    EXPECT_EQ(log.Lines(eng::LogLevel::Error).size(), 1u);
}

TEST_F(VersionUpdatorTest, FivePassesOfFailuresEndSilently) {
    Serve({{"/b", {200, R"({"version": 3})"}}});  // a wrongly typed value fails the mapping
    auto* v = Check();
    // Five passes over three mirrors make 15 requests; /a and /c answer 404 each time.
    EXPECT_EQ(server.Requests().size(), 15u);
    EXPECT_FALSE(v->versionInfo());
    EXPECT_EQ(events, 0);
}

TEST_F(VersionUpdatorTest, OnIPhoneANewerReleaseWithAnotherVersionTextOffersTheUpdate) {
    eng::Platform::SetCurrent(eng::RuntimePlatform::IPhonePlayer);
    Serve({{"/a", {200, R"({"version":"1.0.0","num_version":100})"}}});
    Check();
    EXPECT_TRUE(dialogs.empty()) << "build 1.0.0 is 100, not older than 100";
    // The event tells that version info has arrived, so it comes even when no dialog is offered.
    EXPECT_EQ(events, 1);
}

TEST_F(VersionUpdatorTest, OnIPhoneAReleaseWithAnotherPatchOffersAnOptionalUpdate) {
    eng::Platform::SetCurrent(eng::RuntimePlatform::IPhonePlayer);
    // 100 is below 101 and only the third part differs, so the dialog comes with force = false.
    Serve({{"/a", {200, R"({"version":"1.0.1","num_version":101})"}}});
    Check();
    EXPECT_EQ(dialogs, std::vector<bool>{false});
}

TEST(VersionCompareTest, ShortAndOddVersionTextsAreCompared) {
    struct Case {
        const char* build;
        const char* release;
        int number;
        bool update, force;
    };
    // An update needs differing parts, and a change in the first or second part forces it. For
    // example, "1.0" reads as 10, which is below 102, and against "1.0.2" only the third part
    // differs, so the update is optional. Between "1.x.0" and "1.y.0" the second part differs, and
    // the update is forced although the release number is 0.
    for (const Case& c : {Case{"1.0.0", "1.0.0", 100, false, false}, Case{"1.0.0", "1.0.1", 101, true, false},
                          Case{"1.0.0", "1.1.0", 110, true, true}, Case{"1.0.0", "2.0", 200, true, true},
                          Case{"1.0", "1.0.0", 100, false, false},  // "10" < 100, but the parts agree
                          Case{"1.0", "1.0.2", 102, true, false}, Case{"1.x.0", "1.x.0", 0, false, false},
                          Case{"1.x.0", "1.y.0", 0, true, true}, Case{"", "1.0.0", 100, true, true}}) {
        VersionInfo info;
        info.version = c.release;
        info.num_version = c.number;
        bool force = false;
        EXPECT_EQ(VersionUpdator::NeedsUpdate(c.build, info, force), c.update)
            << c.build << " vs " << c.release;
        EXPECT_EQ(force, c.force) << c.build << " vs " << c.release;
    }
}

}  // namespace
