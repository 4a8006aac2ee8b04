/*
 * Presses the match button on the main screen and checks both outcomes: paying energy and starting
 * to match, or being offered a video instead. SetUp starts the match server, installs the scripted
 * ad and opens the main screen, in that order. The tests then follow the energy amount, the
 * MatchGame instance, the opened panels and the log lines that show how far the exchange with the
 * server went.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/config/Utils.h"
#include "engine/ui/UiAutomation.h"
#include "screens/common/PropertyItem.h"
#include "screens/home/UIMainPanel.h"
#include "screens/match/MatchFixture.h"
#include "screens/match/UIReadyPanel.h"
#include "screens/store/UILowPropertyMsgPanel.h"
#include "support/ScriptedAd.h"

namespace {

/// The main screen over the stand-in's match server, where nobody else waits and no robot comes soon.
class MainMatchButtonTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        poemserver::MatchSettings settings;
        // Far longer than a test takes, so no robot joins and ends the waiting while the checks
        // run.
        settings.robotAfterSeconds = 120;
        StartServer(settings);
        ad = ScriptedAd::Install();
        UIManager::OpenPanel(UIEnums::UIMainPanel, 1);
        ASSERT_TRUE(PumpLoaded());
        Frames(2);
        main = Panel<UIMainPanel>(UIEnums::UIMainPanel);
        ASSERT_NE(main, nullptr);
    }
    // Returns whether the press reached the button, so a covered button is not mistaken for a
    // refused match.
    bool PressMatch() {
        bool landed = eng::UiAutomation::Click(main->R_MatchPlay_CommonButton->gameObject());
        Frames(2);
        return landed;
    }
    // Finishes pending loading first, because the ready panel may still be on its way. Null means
    // it was not opened.
    UIReadyPanel* Ready() {
        PumpLoaded();
        return Panel<UIReadyPanel>(UIEnums::UIReadyPanel);
    }
    // The server's reply to the start request appears in the log, and that line is what is waited
    // for.
    bool Matching() {
        return PumpReal([&] { return log.Contains("收到服务器回复 GCStartMatch!"); });
    }

    UIMainPanel* main = nullptr;
    ScriptedAd* ad = nullptr;
};

TEST_F(MainMatchButtonTest, WithEnoughEnergyTheMatchIsPaidAndMatchingStarts) {
    int power = Power();
    ASSERT_GE(power, MatchGame::MatchCost());
    ASSERT_TRUE(PressMatch());
    // The cost is taken at the press, before any opponent has been found.
    EXPECT_EQ(Power(), power - MatchGame::MatchCost());
    EXPECT_NE(MatchGame::Inst(), nullptr);
    ASSERT_NE(Ready(), nullptr);
    EXPECT_EQ(Ready()->R_Title_Text->text, Utils::GetLanguage(10024));
    EXPECT_TRUE(Matching());
    EXPECT_EQ(Panel<UILowPropertyMsgPanel>(UIEnums::UILowPropertyMsgPanel), nullptr);
    EXPECT_EQ(main->R_Enegy_PropertyItem->mText->text, std::to_string(power - MatchGame::MatchCost()));
    EXPECT_EQ(Heard("Audio/Click"), 1);
}

TEST_F(MainMatchButtonTest, WithoutEnoughEnergyTheItemLackingDialogOpensAndAWatchedVideoMatchesForFree) {
    // One below the cost, the highest amount that must still be refused.
    int power = MatchGame::MatchCost() - 1;
    GameModels::Inst()->itemsData->itemDict[ItemId::POWER] = power;
    ASSERT_TRUE(PressMatch());
    EXPECT_EQ(MatchGame::Inst(), nullptr);
    EXPECT_EQ(Power(), power) << "nothing is paid";
    ASSERT_TRUE(PumpLoaded());
    Frames(1);
    auto* dialog = Panel<UILowPropertyMsgPanel>(UIEnums::UILowPropertyMsgPanel);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->uiData->msg, Utils::GetLanguage(10023));
    EXPECT_EQ(dialog->uiData->itemId, ItemId::POWER);
    EXPECT_EQ(Panel<UIReadyPanel>(UIEnums::UIReadyPanel), nullptr);
    // No match request may reach the server while the player has not paid or watched a video.
    EXPECT_FALSE(log.Contains("向服务器发送匹配消息!"));

    ASSERT_TRUE(eng::UiAutomation::Click(dialog->R_GetFree_CommonButton->gameObject()));
    Frames(2);
    ASSERT_EQ(ad->pending.size(), 1u);
    // Reports the waiting video as watched to the end, which starts the match without a further
    // press.
    ad->Finish(true);
    EXPECT_NE(MatchGame::Inst(), nullptr);
    // The energy stays one below the cost, so the match was really free.
    EXPECT_EQ(Power(), power);
    EXPECT_NE(Ready(), nullptr);
    EXPECT_TRUE(Matching());
}

}  // namespace
