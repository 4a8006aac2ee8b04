/*
 * Drives the main screen and the settings screen through real engine frames and checks what they
 * draw, open and play. Main-screen tests share one setup that fills the models before the panel
 * opens, while settings tests open their panel themselves so that they can change conditions
 * first. Pictures, list entries and closing take several frames, so checks come after a pump or a
 * fixed run of frames. Clicks are judged by their effects: entries in the manager's queue, sounds
 * heard, and addresses handed out for opening.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/config/ItemConfigTable.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "data/model/ItemId.h"
#include "engine/core/Platform.h"
#include "engine/platform/ExternalApps.h"
#include "engine/ui/UiAutomation.h"
#include "framework/core/BuildSettings.h"
#include "framework/core/EventID.h"
#include "framework/core/VeyEventManager.h"
#include "framework/services/AudioController.h"
#include "screens/common/PropertyItem.h"
#include "screens/home/UIMainPanel.h"
#include "screens/home/UISettingPanel.h"
#include "screens/start/StartScreenFixture.h"

namespace {

using eng::UiAutomation;

// Opens the main panel over known player and item data. A fatal assertion in SetUp makes
// GoogleTest skip the test body, so the tests use main without a null check of their own.
class MainScreenTest : public StartScreenFixture {
protected:
    void SetUp() override {
        StartScreenFixture::SetUp();
        GameModels::Inst()->playerData->UpdatePlayerData("苏轼");
        // The models are filled before the panel opens, so its first drawing already has these
        // values. The amounts cover different texts: 0 is shown as "0", 7 as "7", and -1 as "---".
        GameModels::Inst()->itemsData->itemDict = {
            {ItemId::POWER, 0}, {ItemId::REFRESH, 7}, {ItemId::LIFE, -1}};
        UIManager::OpenPanel(UIEnums::UIMainPanel, 1);
        ASSERT_TRUE(PumpLoaded());
        Frames(2);
        main = Panel<UIMainPanel>(UIEnums::UIMainPanel);
        ASSERT_NE(main, nullptr);
    }
    static std::string TextOf(const eng::Ref<PropertyItem>& badge) { return badge->mText->text; }
    // Gives the address of the picture in the badge, or an empty string while it has none.
    // SettleIcons relies on that empty string to tell a badge that is still loading.
    static std::string IconOf(const eng::Ref<PropertyItem>& badge) {
        auto sprite = badge->mIcon->sprite;
        return sprite ? sprite->address : std::string();
    }
    void SettleIcons() {
        // Each badge gets its picture when its own load finishes, not necessarily in the same frame.
        PumpUntil(engine(), [&] {
            return !IconOf(main->R_RankPlay_PropertyItem).empty() &&
                   !IconOf(main->R_MatchPlay_PropertyItem).empty();
        });
        Frames(3);
    }
    UIMainPanel* main = nullptr;
};

TEST_F(MainScreenTest, ShowsTheNameTheAmountsAndThePricesWithTheirIcons) {
    SettleIcons();
    EXPECT_EQ(main->R_PlayerName_Text->text, "苏轼");
    EXPECT_EQ(TextOf(main->R_Enegy_PropertyItem), "0");
    EXPECT_EQ(TextOf(main->R_Refresh_PropertyItem), "7");
    EXPECT_EQ(TextOf(main->R_Relive_PropertyItem), "---");
    EXPECT_EQ(TextOf(main->R_RankPlay_PropertyItem), "-5");
    EXPECT_EQ(TextOf(main->R_MatchPlay_PropertyItem), "-10");
    // The expected address is read from the item table, so giving the item another icon there does
    // not break this test. The prices above are shown although the player owns 0 of this item.
    std::string power = *ItemConfigTable::Inst()->GetIcon(ItemId::POWER);
    EXPECT_EQ(IconOf(main->R_RankPlay_PropertyItem), power);
    EXPECT_EQ(IconOf(main->R_MatchPlay_PropertyItem), power);
    EXPECT_EQ(main->R_RankPlay_PropertyItem->mIcon->color, main->colorPower);
    EXPECT_EQ(main->R_MatchPlay_PropertyItem->mIcon->color, main->colorPower);
}

TEST_F(MainScreenTest, ALostRankGameShowsTheLifePriceOnceRankModeIsLeft) {
    SettleIcons();
    // The status has to be set before the event is sent, because the redraw the event causes picks
    // the price from it: 1 gives the life price "-1", 0 gives the energy price "-5".
    GameModels::Inst()->gamesData->rankGameData->lastGameStatus = 1;
    VeyEventManager::Inst()->SendEvent(EventID::OnRankPlayGameExit);
    PumpUntil(engine(), [&] { return IconOf(main->R_RankPlay_PropertyItem) == "Icon/life"; });
    EXPECT_EQ(TextOf(main->R_RankPlay_PropertyItem), "-1");
    EXPECT_EQ(IconOf(main->R_RankPlay_PropertyItem), *ItemConfigTable::Inst()->GetIcon(ItemId::LIFE));
    EXPECT_EQ(main->R_RankPlay_PropertyItem->mIcon->color, main->colorLife);
    // Without this, two equal tints would let the colour checks on both badges pass whatever the
    // panel does.
    EXPECT_NE(main->colorLife, main->colorPower);
    // The match badge keeps the energy price and tint.
    EXPECT_EQ(TextOf(main->R_MatchPlay_PropertyItem), "-10");
    EXPECT_EQ(main->R_MatchPlay_PropertyItem->mIcon->color, main->colorPower);
    // 2005 redraws only the badges.
    GameModels::Inst()->playerData->UpdatePlayerData("辛弃疾");
    // The name in the model now differs from the one on screen. If this event redrew the whole
    // panel, the new name would appear and the check below would fail.
    VeyEventManager::Inst()->SendEvent(EventID::OnRankPlayGameExit);
    Frames(2);
    EXPECT_EQ(main->R_PlayerName_Text->text, "苏轼");

    // A won game afterwards: the next redraw shows the energy price again.
    GameModels::Inst()->gamesData->rankGameData->lastGameStatus = 0;
    // Adding items is what sets off the wider redraw. The energy goes from 0 to 4, and the name
    // changed earlier finally reaches the screen along with it.
    GameModels::Inst()->itemsData->IncreaseItem(ItemId::POWER, 4);
    PumpUntil(engine(), [&] { return IconOf(main->R_RankPlay_PropertyItem) == "Icon/power"; });
    EXPECT_EQ(TextOf(main->R_RankPlay_PropertyItem), "-5");
    EXPECT_EQ(TextOf(main->R_Enegy_PropertyItem), "4");
    EXPECT_EQ(main->R_PlayerName_Text->text, "辛弃疾");
}

TEST_F(MainScreenTest, ButtonsOpenTheirScreensWithAClickAndTheStoreButtonDoesNothing) {
    struct Case {
        const char* what;
        eng::GameObject* button;
        int opens;
    };
    const Case cases[] = {
        {"levels", main->R_SoloPlay_CommonButton->gameObject(), UIEnums::UISoloLevelPanel},
        {"fortune store", main->R_Fortune_Button->gameObject(), UIEnums::UIFortuneStorePanel},
        {"settings", main->R_Setting_Button->gameObject(), UIEnums::UISettingPanel},
    };
    int clicks = 0;
    // Each pass closes what it opened and lets 0.5 seconds run, so the next button is clicked with
    // the main screen uncovered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(UiAutomation::Click(c.button));
        Frames(1);
        EXPECT_TRUE(HasEntry(c.opens));
        // The sound count builds up over the loop, so the passes expect 1, 2 and 3, exactly one
        // click sound per button.
        EXPECT_EQ(Heard("Audio/Click"), ++clicks);
        manager->CloseUI(c.opens);
        RunFor(0.5);
    }
    size_t entries = manager->uiQueue().size();
    // The handler is invoked directly instead of through a simulated click, so the result does not
    // depend on whether the button can be hit. Neither the queue size nor the count of 3 clicks
    // may change.
    main->R_Store_Button->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(manager->uiQueue().size(), entries);
    EXPECT_EQ(Heard("Audio/Click"), clicks);
}

class SettingScreenTest : public StartScreenFixture {
protected:
    // Uses EXPECT_TRUE because the ASSERT macros only work in functions returning void. A failed
    // load therefore does not stop here, and callers check the returned pointer for null before
    // using it.
    UISettingPanel* Open() {
        UIManager::OpenPanel(UIEnums::UISettingPanel, 1);
        EXPECT_TRUE(PumpLoaded());
        Frames(2);
        return Panel<UISettingPanel>(UIEnums::UISettingPanel);
    }
    /// The more-games entries built so far, in order.
    static std::vector<std::string> Entries(UISettingPanel* s) {
        std::vector<std::string> names;
        for (auto& child : s->R_MoreGames_RectTransform->GetGameObject().Children())
            names.push_back(child->GetName());
        return names;
    }
};

TEST_F(SettingScreenTest, ShowsTheVersionAndTheMoreGamesOfTheLanguageAndPlatformInTableOrder) {
    UISettingPanel* s = Open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->R_Version_Text->text, "V1.0.0");
    // Entries are added over several frames, so the count is awaited first and the order is
    // compared once both are there.
    PumpUntil(engine(), [&] { return Entries(s).size() == 2; });
    EXPECT_EQ(Entries(s), (std::vector<std::string>{"Idioms", "Couplets"}));
    EXPECT_TRUE(s->R_MoreGame->ActiveSelf());
    Frames(2);
    eng::GameObject* second = s->R_MoreGames_RectTransform->GetGameObject().GetChild(1);
    ASSERT_TRUE(UiAutomation::Click(second));
    Frames(1);
    // Calling back() on an empty container is undefined, so the test stops here if the click
    // opened nothing.
    ASSERT_FALSE(Opened().empty());
    EXPECT_EQ(Opened().back(), "market://details?id=com.poemquiz.couplets");
}

TEST_F(SettingScreenTest, WithoutEntriesForThePlatformTheSectionIsHidden) {
    // The platform is process-wide and matters while the panel opens. It is put back straight
    // after Open, ahead of the assertion that may end the test early, so that later tests do not
    // inherit it.
    eng::Platform::SetCurrent(eng::RuntimePlatform::Other);
    UISettingPanel* s = Open();
    eng::Platform::SetCurrent(eng::RuntimePlatform::Android);
    ASSERT_NE(s, nullptr);
    // Gives a wrongly added entry time to appear; checking at once could pass merely because
    // nothing had been built yet.
    Frames(3);
    EXPECT_FALSE(s->R_MoreGame->ActiveSelf());
    EXPECT_TRUE(Entries(s).empty());
}

TEST_F(SettingScreenTest, SwitchesFlipAndSaveTheMuteStateAndShowIt) {
    UISettingPanel* s = Open();
    ASSERT_NE(s, nullptr);
    auto* audio = AudioController::GetInstance();
    ASSERT_NE(audio, nullptr);
    auto look = [](const eng::Ref<eng::Image>& image) { return image->sprite ? image->sprite->address : ""; };
    EXPECT_EQ(look(s->audioBtnImage), "Sprites/UI/SwitchOn");
    // Two clicks in a row check both directions, and each time the mute flag and the switch
    // picture must agree.
    ASSERT_TRUE(UiAutomation::Click(s->R_SetAudio_Button->gameObject()));
    Frames(1);
    EXPECT_TRUE(audio->IsAudioMute());
    EXPECT_EQ(look(s->audioBtnImage), "Sprites/UI/SwitchOff");
    ASSERT_TRUE(UiAutomation::Click(s->R_SetAudio_Button->gameObject()));
    Frames(1);
    EXPECT_FALSE(audio->IsAudioMute());
    EXPECT_EQ(look(s->audioBtnImage), "Sprites/UI/SwitchOn");

    ASSERT_TRUE(UiAutomation::Click(s->R_SetMusic_Button->gameObject()));
    Frames(1);
    EXPECT_TRUE(audio->IsMusicMute());
    EXPECT_EQ(look(s->musicBtnImage), "Sprites/UI/SwitchOff");
    // Muting music shows up in the volume of the background source: it drops to 0 and comes back
    // to 0.5 on the second click.
    EXPECT_FLOAT_EQ(audio->bgAudioSource->Volume(), 0.0f);
    ASSERT_TRUE(UiAutomation::Click(s->R_SetMusic_Button->gameObject()));
    Frames(1);
    EXPECT_FLOAT_EQ(audio->bgAudioSource->Volume(), 0.5f);
    EXPECT_EQ(Heard("Audio/Click"), 0);  // the switches make no sound
}

TEST_F(SettingScreenTest, FeedbackOpensAMailAndBackClosesWithItsSound) {
    UISettingPanel* s = Open();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(UiAutomation::Click(s->R_Feedback_CommonButton->gameObject()));
    Frames(1);
    ASSERT_FALSE(Opened().empty());
    // The expected address is built with the same MailtoUrl helper, so this checks which mailbox
    // and which language text the panel passes, not how the address is encoded.
    EXPECT_EQ(Opened().back(),
              eng::ExternalApps::MailtoUrl(BuildSettings::Inst().FeedbackMail, Utils::GetLanguage(10051)));
    ASSERT_TRUE(UiAutomation::Click(s->R_Back_Button->gameObject()));
    Frames(1);
    EXPECT_EQ(Heard("Audio/ClickBack"), 1);
    // Closing is not immediate; the entry is expected to be gone from the queue only after this
    // time has run.
    RunFor(0.5);
    EXPECT_FALSE(HasEntry(UIEnums::UISettingPanel));
}

}  // namespace
