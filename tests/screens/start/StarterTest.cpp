/*
 * Exercises the start-up object directly: version comparison and update offer, consent on the
 * first start, retries against a failing or silent server, and the poem sign file. The flow never
 * runs by itself here, because the fixtures clear Starter::runOnCreate before they fetch the
 * instance; each test calls the step it needs and pumps frames until its effect shows. For the
 * offer, HandleServerStatus must come before EnterGame, which opens the panels. Platform,
 * AppConfig and the server address are process-wide, so the TearDown methods put them back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/backend/GameNet.h"
#include "data/config/Utils.h"
#include "engine/core/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UiAutomation.h"
#include "game/BaseGame.h"
#include "screens/common/UIMessagePanel.h"
#include "screens/start/StartScreenFixture.h"
#include "screens/start/UIPrivacyPanel.h"
#include "support/AssetPump.h"
#include "support/LogOrder.h"
#include "support/QuestionFixture.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempDir.h"

namespace {

using eng::RuntimePlatform;

class StarterTest : public StartScreenFixture {
protected:
    // The platform and the edited configuration are shared by the whole process, so both are reset
    // here or later tests would run with this test's version and store page.
    void TearDown() override {
        eng::Platform::SetCurrent(RuntimePlatform::Android);
        AppConfig::Reset();
        StartScreenFixture::TearDown();
    }
    /// The build's configuration on a platform, with its version text and store page changed.
    static void Build(RuntimePlatform platform, const std::string& version, const std::string& market) {
        // The platform is switched before the reset, so the configuration fetched afterwards
        // belongs to it. The edits follow the reset, which would otherwise discard them.
        eng::Platform::SetCurrent(platform);
        AppConfig::Reset();
        ASSERT_NE(AppConfig::Inst(), nullptr);
        AppConfig::Inst()->VERSION = version;
        AppConfig::Inst()->MarketUrl = market;
    }
    // The android and ios texts are separate so that a test can tell which one the platform reads.
    // The two addresses are looked up again in BaseGame afterwards.
    static NetServerInfo Server(const std::string& android, const std::string& ios) {
        NetServerInfo info;
        info.rank_server = "http://127.0.0.1:1/rank";
        info.match_server = "ws://127.0.0.1:1/match";
        info.android_version = android;
        info.ios_version = ios;
        return info;
    }
    /// The message box's record when one is open.
    std::shared_ptr<UIMessagePanelData> Box() {
        // The result of PumpLoaded is ignored because having no box is a valid outcome, reported
        // as nullptr. The shared pointer keeps the record usable even if the box closes.
        PumpLoaded();
        Frames(1);
        auto* box = Panel<UIMessagePanel>(UIEnums::UIMessagePanel);
        return box ? box->uiData : nullptr;
    }
    void CloseAll() {
        // Also called when some of these panels were never opened, as in the rows without an
        // offer.
        for (int key : {UIEnums::UIMessagePanel, UIEnums::UIMainPanel, UIEnums::UIPrivacyPanel})
            manager->CloseUI(key);
        Frames(2);
    }
};

TEST_F(StarterTest, MajorAndMinorNumbersAreComparedEachOnItsOwn) {
    struct Case {
        AppVersion build, server;
        bool update;
    };
    // An update is due when either server number is larger than its counterpart in the build. 2.0
    // against 1.5 therefore gives true, because 5 is above 0 even though the major number is
    // lower; an ordinary ordered comparison would fail that row.
    for (const Case& c : {Case{{1, 3}, {1, 2}, false}, Case{{1, 3}, {2, 0}, true}, Case{{2, 0}, {1, 5}, true},
                          Case{{1, 0}, {1, 0}, false}, Case{{1, 2}, {1, 3}, true}}) {
        SCOPED_TRACE(std::to_string(c.build.major) + "." + std::to_string(c.build.minor) + " vs " +
                     std::to_string(c.server.major) + "." + std::to_string(c.server.minor));
        EXPECT_EQ(Starter::NeedsUpdate(c.build, c.server), c.update);
    }
}

TEST_F(StarterTest, TheUpdateOfferFollowsPlatformVersionsAndStorePage) {
    struct Case {
        const char* what;
        RuntimePlatform platform;
        const char* build;
        const char* android;
        const char* ios;
        const char* market;
        const char* offered;  // the version in the offer, or nullptr for none
    };
    // The version for the other platform is often chosen to expose a mix-up: in the first row the
    // ios text 9.9 would trigger an offer if Android read it. "2.0.1" shows that a third part in
    // the build version is accepted, and 1.5 is offered because its minor number is higher. Text
    // that does not parse gives no offer rather than an error.
    const Case cases[] = {
        {"1.3 against 1.2", RuntimePlatform::Android, "1.3", "1.2", "9.9", "market://x", nullptr},
        {"1.3 against 2.0", RuntimePlatform::Android, "1.3", "2.0", "1.0", "market://x", "2.0"},
        {"2.0 against 1.5", RuntimePlatform::Android, "2.0.1", "1.5", "1.0", "market://x", "1.5"},
        {"an iPhone reads its own version", RuntimePlatform::IPhonePlayer, "1.0.0", "1.0", "1.1", "itms://x",
         "1.1"},
        {"no store page", RuntimePlatform::Android, "1.3", "2.0", "2.0", "", nullptr},
        {"the desktop editor", RuntimePlatform::WindowsEditor, "1.0.0", "9.9", "9.9", "market://x", nullptr},
        {"a build version that is not numbers", RuntimePlatform::Android, "beta", "2.0", "2.0", "market://x",
         nullptr},
        {"a server version that is not numbers", RuntimePlatform::Android, "1.0", "2.x", "2.0", "market://x",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.platform, c.build, c.market);
        // Without stored consent EnterGame would stop at the consent screen and the main panel
        // would not open.
        eng::Preferences::Default().SetInt(UIPrivacyPanel::KEY, 1);
        // Clears the hook left by the previous row, so its offer cannot surface in a row that
        // expects none.
        starter->ActionForShowVersionUpdate = nullptr;
        EXPECT_TRUE(starter->HandleServerStatus(Server(c.android, c.ios)));
        starter->EnterGame();
        EXPECT_TRUE(HasEntry(UIEnums::UIMainPanel));  // the game goes on in every case
        auto box = Box();
        if (c.offered) {
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->msg, eng::Log::Format(Utils::GetLanguage(10041), std::string(c.offered)));
            EXPECT_EQ(box->confirmText, Utils::GetLanguage(10042));
            EXPECT_EQ(box->cancelText, Utils::GetLanguage(10043));
            // Runs the confirm callback directly instead of tapping. Opened() collects addresses
            // across all rows, so only the last one belongs to this row.
            box->confirmCallback();
            EXPECT_EQ(Opened().back(), c.market);
        } else {
            EXPECT_EQ(box, nullptr);
        }
        // The server addresses are taken over in every row, whether or not an update is offered.
        EXPECT_EQ(BaseGame::RankServerUrl, "http://127.0.0.1:1/rank");
        EXPECT_EQ(BaseGame::MatchServerUrl, "ws://127.0.0.1:1/match");
        CloseAll();
    }
}

TEST_F(StarterTest, TheFirstStartThatAsksForConsentOffersNoUpdateTheNextStartDoes) {
    Build(RuntimePlatform::Android, "1.0.0", "market://x");
    // The test makes sense only for a build that asks for consent, so this is checked first.
    ASSERT_TRUE(AppConfig::Inst()->Privacy);
    starter->HandleServerStatus(Server("2.0", "2.0"));
    starter->EnterGame();
    ASSERT_TRUE(PumpLoaded());
    Frames(2);
    EXPECT_FALSE(HasEntry(UIEnums::UIMainPanel));
    auto* privacy = Panel<UIPrivacyPanel>(UIEnums::UIPrivacyPanel);
    ASSERT_NE(privacy, nullptr);
    ASSERT_TRUE(eng::UiAutomation::Click(privacy->R_Confirm_CommonButton->gameObject()));
    Frames(1);
    EXPECT_TRUE(HasEntry(UIEnums::UIMainPanel));
    // 1.0 against 2.0 does call for an offer, but a start that had to ask for consent goes on to
    // the game without one.
    EXPECT_EQ(Box(), nullptr);
    CloseAll();

    // The next start: consent is stored, the versions still call for the offer.
    starter->HandleServerStatus(Server("2.0", "2.0"));
    starter->EnterGame();
    Frames(1);
    EXPECT_FALSE(HasEntry(UIEnums::UIPrivacyPanel));
    EXPECT_NE(Box(), nullptr);
}

/// A back end that answers every request with a failure.
class StarterNetworkTest : public StarterTest {
protected:
    // The failing handler is in place before the address override points the game at this server.
    void SetUp() override {
        StarterTest::SetUp();
        server.SetHandler([](const ScriptedHttpServer::Request&) {
            return ScriptedHttpServer::Response{503, ""};
        });
        GameNet::SetBaseAddressOverride(server.BaseUrl());
    }
    void TearDown() override {
        GameNet::SetBaseAddressOverride(std::nullopt);
        StarterTest::TearDown();
    }
    bool DialogAfter(size_t requests) {
        // requests is the total since the server started. Both conditions are needed: the count
        // alone could be reached before the dialog opens, and the dialog alone could be one from
        // an earlier round.
        return PumpUntil(engine(), [&] {
            return server.Requests().size() >= requests && Panel<UIMessagePanel>(UIEnums::UIMessagePanel);
        });
    }
    ScriptedHttpServer server;
};

TEST_F(StarterNetworkTest, EachStepTriesThreeTimesThenOffersARetryThatTriesThreeTimesMore) {
    struct Case {
        const char* enter;
        const char* tryLine;  // with {0} for the try
        const char* failLine;
        std::function<void(Starter*)> start;
    };
    const Case cases[] = {
        {"进入服务器状态和版本检查流程", "拉取版本信息，尝试 {0}", "版本信息3次拉取失败，弹出网络有问题的框",
         [](Starter* s) { s->Setp_VersionInfo().Observe(); }},
        {"进入从服务器获取用户数据流程", "从服务器获取用户数据，第 {0} 次尝试",
         "从服务器获取用户数据失败，可能是网络有问题，弹窗！",
         [](Starter* s) { s->Step_InitDataFromServer().Observe(); }},
        {"进入从服务器回复数据流程", "从服务器恢复数据，第 {0} 次尝试",
         "从服务器恢复数据网络请求失败，可能是网络问题，弹窗!",
         [](Starter* s) { s->Step_RestoreDataFromServer().Observe(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enter);
        // Each round adds six requests, so before is 0, 6 and 12.
        size_t before = server.Requests().size();
        eng::LogCapture log;
        // The step's task is not awaited; its progress is followed through the request log, the
        // captured log lines and the dialog.
        c.start(starter);
        ASSERT_TRUE(DialogAfter(before + 3));
        // Checked once the dialog is up, so a fourth try made before giving up would be counted.
        EXPECT_EQ(server.Requests().size(), before + 3);
        std::vector<std::string> expected = {c.enter};
        // The tries are logged from zero, so the expected lines carry 0, 1 and 2, between the
        // entry line and the failure line.
        for (int i = 0; i < 3; ++i) expected.push_back(eng::Log::Format(c.tryLine, i));
        expected.push_back(c.failLine);
        EXPECT_EQ(LinesAmong(log, expected), expected);

        auto* box = Panel<UIMessagePanel>(UIEnums::UIMessagePanel);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->uiData->msg, Utils::GetLanguage(10039));
        EXPECT_EQ(box->uiData->confirmText, Utils::GetLanguage(10040));
        // With no cancel button showing, retrying is the only choice the box offers.
        EXPECT_FALSE(box->R_Cancel_CommonButton->GetGameObject().ActiveSelf());
        ASSERT_TRUE(eng::UiAutomation::Click(box->R_Confirm_CommonButton->gameObject()));
        Frames(1);
        RunFor(0.5);  // the first box fades out
        ASSERT_TRUE(DialogAfter(before + 6));
        EXPECT_EQ(server.Requests().size(), before + 6);
        // The second dialog would otherwise still be open in the next round and could be taken for
        // that round's own.
        manager->CloseUI(UIEnums::UIMessagePanel);
        Frames(2);
    }
}

TEST_F(StarterNetworkTest, ABackEndThatNeverAnswersGetsTheRetryDialogAfterTheStepsOwnShortWaits) {
    // Three tries of the server information fit well inside fifteen seconds of a player's patience.
    EXPECT_LE(Starter::kTries * Starter::kServerInfoTimeoutSeconds, 12.0);
    server.SetHandler([](const ScriptedHttpServer::Request&) {
        return ScriptedHttpServer::Response{200, "{}", 120000};  // accepts, then says nothing
    });
    // Shortens the wait for this instance only, to about 3 × 0.2 = 0.6 seconds; the shipped
    // constants are covered by the check above.
    starter->serverInfoTimeoutSeconds = 0.2;
    eng::LogCapture log;
    starter->Setp_VersionInfo().Observe();
    // Only a hang guard: the client's own 30 s wait per try would take far longer than this.
    ASSERT_TRUE(PumpFor(
        engine(), [&] { return log.Contains("版本信息3次拉取失败，弹出网络有问题的框"); }, 60))
        << "the step waited for the client's whole-exchange limit";
    // Tries that ran out of time still reached the server, so all three are in its log.
    EXPECT_EQ(server.Requests().size(), 3u);
    EXPECT_TRUE(DialogAfter(3));
}

/// The start-up object, passive, over the small poem table of the question fixture: poem 1 has a
/// two-character half-line (sign 1000) and three of five, poems 2 to 4 four of five, poem 5 twenty-four.
class PoemSignFileTest : public QuestionFixture {
protected:
    void SetUp() override {
        QuestionFixture::SetUp();
        // Has to be cleared before Inst(), since the instance is meant to come up without starting
        // the flow. TearDown sets the static flag back for other tests.
        Starter::runOnCreate = false;
        starter = Starter::Inst();
    }
    void TearDown() override {
        Starter::runOnCreate = true;
        QuestionFixture::TearDown();
    }
    /// The fields of a line, empty ones included.
    static std::vector<std::string> Fields(const std::string& line) {
        // Starts with one empty field and opens another at each comma, so trailing empty fields
        // survive: "1,1,1000,1000,,," gives seven, the last three empty. Splitting with getline
        // would lose the final one.
        std::vector<std::string> fields(1);
        for (char c : line) {
            if (c == ',')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        return fields;
    }
    Starter* starter = nullptr;
};

TEST_F(PoemSignFileTest, ThePoemSignFileHasTenChoiceListsForEveryQuestionLine) {
    // Every half-line of the table but sign 1000 has five characters.
    std::set<int> fiveCharacters;
    for (auto [poem, count] : {std::pair{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 24}})
        for (int i = 0; i < count; ++i) fiveCharacters.insert(poem * 1000 + i);
    fiveCharacters.erase(1000);

    TempDir out("poem_sign");
    auto file = out.Path() / "signs.csv";
    // The variable has to be set before DoTest, because the output path comes from it; the next
    // line confirms that it is picked up.
    setenv(Starter::kPoemSignFileEnv, file.c_str(), 1);
    EXPECT_EQ(Starter::PoemSignCsvPath(), file);
    starter->DoTest();
    // Reading starts as soon as the path exists, so the test relies on the rows being there by
    // then; the line count further down would show a partial file.
    PumpUntil(engine(), [&] { return std::filesystem::exists(file); });
    // Unset before the assertion, which may leave the test early, so the variable does not stay
    // behind in the process.
    unsetenv(Starter::kPoemSignFileEnv);
    ASSERT_TRUE(std::filesystem::exists(file));

    std::map<int, int> rowsOfSign;
    std::ifstream in(file);
    size_t lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        SCOPED_TRACE(line);
        std::vector<std::string> fields = Fields(line);
        ASSERT_EQ(fields.size(), 7u) << "poem, poem, the line's sign and four choices";
        int sign = std::stoi(fields[2]);
        ++rowsOfSign[sign];
        // Integer division recovers the poem from the sign, for example 5023 / 1000 = 5.
        EXPECT_EQ(fields[0], std::to_string(sign / 1000));
        EXPECT_EQ(fields[1], fields[0]);
        std::vector<std::string> choices(fields.begin() + 3, fields.end());
        if (sign == 1000) {
            // No other half-line of two to four characters: the answer alone, the other places empty.
            EXPECT_EQ(choices, (std::vector<std::string>{"1000", "", "", ""}));
            continue;
        }
        std::set<int> distinct;
        for (const auto& choice : choices) {
            ASSERT_FALSE(choice.empty());
            // Wrong choices must be as long as the answer, so 1000 may not appear among the
            // choices of a five-character line.
            EXPECT_TRUE(fiveCharacters.count(std::stoi(choice))) << choice;
            distinct.insert(std::stoi(choice));
        }
        EXPECT_EQ(distinct.size(), 4u);
        // The answer may stand in any of the four places; only its presence is checked.
        EXPECT_TRUE(distinct.count(sign)) << "the answer is among the choices";
    }
    // 40 signs with ten choice lists each.
    EXPECT_EQ(lines, 400u);
    std::map<int, int> expected;
    for (int sign : fiveCharacters) expected[sign] = 10;
    expected[1000] = 10;
    // Comparing whole maps catches a missing sign, an unknown one and an uneven spread, which the
    // total of 400 alone would not.
    EXPECT_EQ(rowsOfSign, expected);
}

}  // namespace
