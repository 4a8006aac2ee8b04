/*
 * Drives the start-up panels with simulated taps and typing, then checks what the player and the
 * device would notice: manager entries, sounds, opened pages, stored preferences and requests
 * sent. A panel is opened through UIManager and used only after PumpLoaded and a few frames,
 * because Panel has to find a live object. The registration tests add a local HTTP server whose
 * scripted replies decide whether the panel retries, gives up with a toast or enters the game. Its
 * request log keeps growing within a test, so tests with several rounds compare against an earlier
 * count.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <nlohmann/json.hpp>

#include "data/backend/GameNet.h"
#include "data/config/NickNameConfigTable.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "data/model/ItemId.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UiAutomation.h"
#include "framework/core/BuildSettings.h"
#include "framework/core/EventID.h"
#include "framework/core/VeyEventManager.h"
#include "screens/start/StartScreenFixture.h"
#include "screens/start/UILoadingPanel.h"
#include "screens/start/UINewPlayerPanel.h"
#include "screens/start/UIPrivacyPanel.h"
#include "support/ScriptedHttpServer.h"

namespace {

using eng::UiAutomation;

class StartScreensTest : public StartScreenFixture {};

TEST_F(StartScreensTest, LoadingCoverClosesOnTheFirstSystemReadyAndStaysClosed) {
    UIManager::OpenPanel(UIEnums::UILoadingPanel, 1);
    ASSERT_TRUE(PumpLoaded());
    Frames(2);
    ASSERT_NE(Panel<UILoadingPanel>(UIEnums::UILoadingPanel), nullptr);
    VeyEventManager::Inst()->SendEvent(EventID::OnSystemInited);
    RunFor(0.6);
    EXPECT_FALSE(HasEntry(UIEnums::UILoadingPanel));
    // The second event arrives with no cover open. HasEntry also counts entries that are still
    // loading, so a cover that was opened again would be noticed even before it arrived.
    VeyEventManager::Inst()->SendEvent(EventID::OnSystemInited);
    RunFor(0.6);
    EXPECT_FALSE(HasEntry(UIEnums::UILoadingPanel));
}

TEST_F(StartScreensTest, ConsentOpensThePagesAndOnAcceptStoresTheFlagAndEntersTheGame) {
    EXPECT_TRUE(UIPrivacyPanel::NeedShowPrivacy());
    bool updateChecked = false;
    // The hook only flips a local flag, so the end of the test can tell whether entering the game
    // ran it.
    starter->ActionForShowVersionUpdate = [&] { updateChecked = true; };
    UIManager::OpenPanel(UIEnums::UILoadingPanel, 1);
    UIManager::OpenPanel(UIEnums::UIPrivacyPanel, 0);
    ASSERT_TRUE(PumpLoaded());
    Frames(2);
    auto* privacy = Panel<UIPrivacyPanel>(UIEnums::UIPrivacyPanel);
    ASSERT_NE(privacy, nullptr);

    ASSERT_TRUE(UiAutomation::Click(privacy->R_UserTerms_Button->gameObject()));
    Frames(1);
    ASSERT_TRUE(UiAutomation::Click(privacy->R_Privacy_Button->gameObject()));
    Frames(1);
    // The comparison is ordered: the terms page first, then the privacy page. Opening either one
    // must leave consent unset, which the check after the click count confirms.
    EXPECT_EQ(Opened(), (std::vector<std::string>{BuildSettings::Inst().UserTermUrl,
                                                  BuildSettings::Inst().PrivacyUrl}));
    EXPECT_EQ(Heard("Audio/Click"), 2);
    EXPECT_TRUE(UIPrivacyPanel::NeedShowPrivacy());

    ASSERT_TRUE(UiAutomation::Click(privacy->R_Confirm_CommonButton->gameObject()));
    Frames(1);
    EXPECT_FALSE(UIPrivacyPanel::NeedShowPrivacy());
    EXPECT_EQ(eng::Preferences::Default().GetInt(UIPrivacyPanel::KEY), 1);
    // The main panel's entry is there one frame after the tap, while the closing panels are given
    // 0.6 seconds before their entries must be gone.
    EXPECT_TRUE(HasEntry(UIEnums::UIMainPanel));
    EXPECT_EQ(Heard("Audio/Click"), 3);
    RunFor(0.6);
    EXPECT_FALSE(HasEntry(UIEnums::UIPrivacyPanel));
    EXPECT_FALSE(HasEntry(UIEnums::UILoadingPanel));  // closed by the system-ready event
    EXPECT_FALSE(updateChecked);                      // no update offer right after consent
}

/// The new-player screen against a scripted back end.
class NewPlayerTest : public StartScreenFixture {
protected:
    // The address override comes before the panel opens, so its requests go to the local server.
    // An ASSERT that fails here makes gtest skip the test body, so tests can use panel without a
    // null check.
    void SetUp() override {
        StartScreenFixture::SetUp();
        GameNet::SetBaseAddressOverride(server.BaseUrl());
        UIManager::OpenPanel(UIEnums::UINewPlayerPanel, 1);
        ASSERT_TRUE(PumpLoaded());
        Frames(2);
        panel = Panel<UINewPlayerPanel>(UIEnums::UINewPlayerPanel);
        ASSERT_NE(panel, nullptr);
        panelRef = panel;
    }
    void TearDown() override {
        // The override is static and would outlive this test's server, so it is cleared before the
        // base fixture is torn down.
        GameNet::SetBaseAddressOverride(std::nullopt);
        StartScreenFixture::TearDown();
    }
    /// Answers the user PUTs in turn with these statuses and bodies (the last one repeats).
    void Script(std::vector<ScriptedHttpServer::Response> replies) {
        // The counter is shared, so copies of the handler advance the same one. With two replies
        // the indexes run 0, 1, 1, 1. The list must not be empty, since size() - 1 would wrap
        // around. A new Script call starts again at 0, but the server's request log carries on.
        auto n = std::make_shared<std::atomic<size_t>>(0);
        server.SetHandler([replies, n](const ScriptedHttpServer::Request&) {
            return replies[std::min<size_t>((*n)++, replies.size() - 1)];
        });
    }
    static ScriptedHttpServer::Response Ok() {
        return {200, R"({"code":"ok","items":{"id":"u1","item_power":30,"item_refresh":3,"item_life":2}})"};
    }
    // Counts since the server was created, not since the last Script call, so a test with several
    // rounds subtracts the count it took beforehand.
    int UserPuts() {
        int n = 0;
        for (auto& r : server.Requests()) n += r.method == "PUT" && r.target == "/user";
        return n;
    }
    void TypeAndConfirm(const std::string& name) {
        ASSERT_TRUE(UiAutomation::Type(panel->R_Name_InputField->gameObject(), name));
        Frames(2);
        ASSERT_TRUE(UiAutomation::Click(panel->R_Confirm_CommonButton->gameObject()));
        Frames(1);
    }
    // A successful registration closes the panel, so the reference is tested before the raw
    // pointer is used.
    bool LoadingShown() { return panelRef && panel->R_Loading->ActiveSelf(); }
    /// Runs frames until the back end has answered as often as expected and the screen settled.
    void SettleAfter(int puts) {
        // puts is a running total, not an increment. The result of the wait is dropped on purpose:
        // after a timeout the caller's own expectations fail and show the real numbers.
        PumpUntil(engine(), [&] { return UserPuts() >= puts && !LoadingShown(); });
        Frames(3);
    }

    ScriptedHttpServer server;
    UINewPlayerPanel* panel = nullptr;
    eng::Ref<UINewPlayerPanel> panelRef;
};

TEST_F(NewPlayerTest, RandomDrawsANameOfTheChineseListAndClicks) {
    ASSERT_TRUE(UiAutomation::Click(panel->R_Random_Button->gameObject()));
    Frames(1);
    std::string drawn = panel->R_Name_InputField->GetText();
    bool listed = false;
    // The draw is random, so the whole list is searched; one matching row is enough.
    for (auto& row : NickNameConfigTable::Inst()->zhDataList) listed |= row->name == drawn;
    EXPECT_TRUE(listed) << drawn;
    EXPECT_EQ(Heard("Audio/Click"), 1);
    EXPECT_FALSE(panel->R_Loading->ActiveSelf());
}

TEST_F(NewPlayerTest, ABlankNameSendsNothingAndMakesNoSound) {
    // The server would accept the name, so a request sent by mistake would both be counted and
    // carry the screen onward.
    Script({Ok()});
    TypeAndConfirm("   ");
    RunFor(0.5);
    EXPECT_EQ(UserPuts(), 0);
    EXPECT_EQ(Heard("Audio/Click"), 0);
    EXPECT_TRUE(HasEntry(UIEnums::UINewPlayerPanel));
}

TEST_F(NewPlayerTest, FailedRegistrationsEndInTheToastWithTheScreenStillOpen) {
    struct Case {
        const char* what;
        std::vector<ScriptedHttpServer::Response> replies;
        int puts;
    };
    // An HTTP error is tried again, up to three requests, while a 200 whose code is not "ok" is a
    // final answer. The rounds therefore send 3, 1 and 3 PUTs, and SettleAfter is given the totals
    // 3, 4 and 7.
    for (const Case& c :
         {Case{"no reply three times", {{500, "oops"}}, 3},
          Case{"refused at once", {{200, R"({"code":"name_taken"})"}}, 1},
          Case{"two failures then a refusal", {{503, ""}, {503, ""}, {200, R"({"code":"no"})"}}, 3}}) {
        SCOPED_TRACE(c.what);
        int before = UserPuts();
        Script(c.replies);
        TypeAndConfirm("李白");
        SettleAfter(before + c.puts);
        // Leaves time for a surplus request to arrive before the exact count is checked.
        RunFor(0.3);
        EXPECT_EQ(UserPuts() - before, c.puts);
        EXPECT_TRUE(ToastShown(Utils::GetLanguage(10046)));
        EXPECT_FALSE(LoadingShown());
        EXPECT_TRUE(HasEntry(UIEnums::UINewPlayerPanel));
        EXPECT_FALSE(NetUserInfo().LoadFromLocal());
        EXPECT_FALSE(HasEntry(UIEnums::UIMainPanel));
        panel->R_Name_InputField->SetText("");
        // Every round expects the same toast text, so one left over would satisfy the next round's
        // check too early.
        RunFor(3.5);  // let the toast go
    }
}

TEST_F(NewPlayerTest, ASuccessOnTheSecondRequestStoresTheTrimmedNameAndItemsAndEntersTheGame) {
    Script({{500, ""}, Ok()});
    // With consent already stored, entering the game leads to the main panel instead of the
    // consent screen.
    eng::Preferences::Default().SetInt(UIPrivacyPanel::KEY, 1);
    // Unicode white space at either end goes: ideographic, no-break, narrow no-break, em and line
    // separator spaces, tab and blank.
    TypeAndConfirm("\xC2\xA0 李白\xE3\x80\x80\xE2\x80\xAF\xE2\x80\x83\xE2\x80\xA8\t ");
    PumpUntil(engine(), [&] { return HasEntry(UIEnums::UIMainPanel); });
    EXPECT_EQ(UserPuts(), 2);
    // Relies on the accepted PUT being the last request the server received.
    auto sent = nlohmann::json::parse(server.Requests().back().body);
    EXPECT_EQ(sent["name"], "李白");
    EXPECT_EQ(sent["id"], GameModels::Inst()->playerData->uid());
    EXPECT_EQ(sent["lang"], "zh");
    NetUserInfo stored;
    ASSERT_TRUE(stored.LoadFromLocal());
    EXPECT_EQ(stored.name, "李白");
    EXPECT_EQ(GameModels::Inst()->playerData->name, "李白");
    EXPECT_EQ(GameModels::Inst()->itemsData->GetItemAmount(ItemId::POWER), 30);
    EXPECT_EQ(GameModels::Inst()->itemsData->GetItemAmount(ItemId::LIFE), 2);
    EXPECT_FALSE(LoadingShown());
    RunFor(0.6);
    EXPECT_FALSE(HasEntry(UIEnums::UINewPlayerPanel));
    // One tap makes one sound, although it led to two requests.
    EXPECT_EQ(Heard("Audio/Click"), 1);
}

}  // namespace
