/*
 * Draws the leaderboard, the question screen and the result screen offscreen, saves a picture of
 * each state and samples pixels to prove that things are really painted. A test first puts scores
 * or game state in place, opens the panel and waits until its loading is over. It then runs a
 * little longer so that the screen settles, and draws before it samples. Colours are compared with
 * one another or with the component's own colour, so a new palette does not break the checks.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/leaderboard/UIRankPanel.h"
#include "screens/rank/UIRankEndPanel.h"
#include "screens/rank/UIRankPlayPanel.h"
#include "support/OffscreenScreenFixture.h"
#include "support/RankScreenFixture.h"

namespace {

class RankScreensRenderTest : public OffscreenScreenFixture<RankScreenFixture> {
protected:
    /// Draws the frame and writes it to test-output.
    void Shot(const char* name) {
        host_->RenderFrame();
        Save(name);
    }
};

TEST_F(RankScreensRenderTest, LeaderboardBothTabs) {
    const char* names[] = {"李白", "杜甫", "王维", "白居易", "苏轼", "李清照", "孟浩然", "王昌龄"};
    int score = 52000;
    for (const char* n : names) {
        // The score inside the key keeps the listed ids apart. Eight steps of 6100 run from 52000
        // down to 9300, and the second board gets a thirtieth of each, starting at 1733.
        Listed(1, std::string("u") + std::to_string(score) + "_" + n, score);
        Listed(2, std::string("m") + std::to_string(score) + "_" + n, score / 30);
        score -= 6100;
    }
    // With 12000 the player falls between 15400 and 9300, in eighth place of nine. The second
    // board gets no entry for the player.
    Listed(1, GameModels::Inst()->playerData->uid() + "_清风", 12000);
    auto data = std::make_shared<UIRankPanelData>();
    UIManager::OpenPanel(UIEnums::UIRankPanel, 1, data);
    // The panel can exist before its list is shown, so the wait is for the list object and not
    // just for the panel.
    ASSERT_TRUE(Until([&] {
        auto* p = Panel<UIRankPanel>(UIEnums::UIRankPanel);
        return p && p->R_Ctrl_RankPlayDataList->GetGameObject().ActiveSelf();
    }));
    RunFor(0.3);
    Shot("leaderboard-rank.png");
    auto* p = Panel<UIRankPanel>(UIEnums::UIRankPanel);
    // The tab shown is marked: its face (sampled beside its label) differs from the other's, and the two
    // swap with the tab.
    eng::RenderColor rankShown = PixelIn(p->R_Rank_Toggle->gameObject(), 0.08f, 0.5f);
    eng::RenderColor matchHidden = PixelIn(p->R_Match_Toggle->gameObject(), 0.08f, 0.5f);
    // The two looks must differ by more than the tolerance used below, or the checks after the
    // switch would pass without any change of tab.
    EXPECT_FALSE(Near(rankShown, matchHidden, 8));
    EXPECT_GT(GlyphPixels(p->R_RankToggle_Text.Get()), 20);
    ASSERT_TRUE(Click(p->R_Match_Toggle->gameObject()));
    ASSERT_TRUE(Until([&] { return p->R_Ctrl_MatchPlayDataList->GetGameObject().ActiveSelf(); }));
    RunFor(0.3);
    Shot("leaderboard-match.png");
    EXPECT_TRUE(Near(PixelIn(p->R_Match_Toggle->gameObject(), 0.08f, 0.5f), rankShown, 8));
    EXPECT_TRUE(Near(PixelIn(p->R_Rank_Toggle->gameObject(), 0.08f, 0.5f), matchHidden, 8));
    EXPECT_GT(GlyphPixels(p->R_MatchToggle_Text.Get()), 20);
}

TEST_F(RankScreensRenderTest, PlayScreen) {
    items().IncreaseItem(ItemId::REFRESH, 3);
    RankGame::_EnterGame();
    ASSERT_TRUE(Until([&] { return Panel<UIRankPlayPanel>(UIEnums::UIRankPlayPanel) != nullptr; }));
    RunFor(3);
    Shot("rank-play-screen.png");
    auto* panel = Panel<UIRankPlayPanel>(UIEnums::UIRankPlayPanel);
    // The time bar has drained from its far end: its fill colour is left at the start, gone at the end.
    eng::Image* bar = panel->R_FilledTime_Image.Get();
    // The empty end is sampled at 0.98 of the width, so the fill has to stop clearly before it.
    // Otherwise the colour check there would say nothing about draining.
    ASSERT_LT(bar->fillAmount, 0.95f);
    const eng::Color& fill = bar->color;
    const eng::RenderColor barColour{fill.R8(), fill.G8(), fill.B8(), 255};
    EXPECT_TRUE(Near(PixelIn(bar->gameObject(), 0.02f, 0.5f), barColour, 16));
    EXPECT_FALSE(Near(PixelIn(bar->gameObject(), 0.98f, 0.5f), barColour, 16));
    EXPECT_GT(GlyphPixels(panel->R_SurplusTime_Text.Get()), 10) << "the seconds left are drawn";
    eng::GameObject* stamp = panel->R_Result_Animator->gameObject()->Find("Right");
    ASSERT_NE(stamp, nullptr);
    EXPECT_FALSE(stamp->ActiveSelf());
    // Taken while the stamp is still inactive, so this is the background that the stamp must cover
    // after the answer.
    eng::RenderColor before = CenterOf(stamp);
    panel->OnGameEnd(true, false);
    RunFor(0.6);
    Shot("rank-play-answered.png");
    EXPECT_FALSE(Near(CenterOf(stamp), before, 8)) << "the right-answer stamp covers its place";
}

TEST_F(RankScreensRenderTest, ResultScreen) {
    record().maxScore = 1800;
    RankGame::_EnterGame();
    auto row = std::make_shared<LevelConfigData>();
    row->time = 10;
    // Replaces the level of the game just entered, so entering has to come first. With 10 seconds
    // allowed and 3.7 used, 6.3 are left when the answer is given.
    RankGame::Inst->levelData = row;
    RankGame::Inst->gameTicker = 3.7f;
    RankGame::Inst->OnGameEnd(true, false);
    UIManager::OpenPanel(UIEnums::UIRankEndPanel, 1);
    ASSERT_TRUE(Until([&] {
        auto* p = Panel<UIRankEndPanel>(UIEnums::UIRankEndPanel);
        return p && !p->R_RankLoading->ActiveSelf();
    }));
    RunFor(0.3);
    Shot("rank-result.png");
    auto* p = Panel<UIRankEndPanel>(UIEnums::UIRankEndPanel);
    // The score of the question, the new total and the position are drawn in their places.
    for (eng::Text* text : {p->R_LevelScore_Text.Get(), p->R_MaxScore_Text.Get(), p->R_Rank_Text.Get()}) {
        SCOPED_TRACE(text->text);
        EXPECT_GT(GlyphPixels(text), 20);
    }
}

TEST_F(RankScreensRenderTest, TheEnergyChipShowsOnlyWithAReward) {
    struct Case {
        bool right;
        float secondsLeft;
        bool chip;
        const char* picture;
    };
    // A right answer with 9.5 seconds left earns energy. A wrong one earns none, and neither does
    // a right one with 0.2 seconds left, where the ticker stands at 9.8 of 10.
    for (const Case& c :
         {Case{true, 9.5f, true, "rank-result-reward.png"}, Case{false, 5, false, "rank-result-wrong.png"},
          Case{true, 0.2f, false, "rank-result-zero.png"}}) {
        SCOPED_TRACE(c.picture);
        // An earlier case may have changed the record, so each one starts again from the same best
        // score.
        record().maxScore = 1800;
        RankGame::_EnterGame();
        auto row = std::make_shared<LevelConfigData>();
        row->time = 10;
        RankGame::Inst->levelData = row;
        RankGame::Inst->gameTicker = 10 - c.secondsLeft;
        RankGame::Inst->OnGameEnd(c.right, false);
        UIManager::OpenPanel(UIEnums::UIRankEndPanel, 1);
        // Declared outside the wait because the lambda fills it, and the checks after the wait use
        // the panel it found last.
        auto* end = static_cast<UIRankEndPanel*>(nullptr);
        ASSERT_TRUE(Until([&] {
            end = Panel<UIRankEndPanel>(UIEnums::UIRankEndPanel);
            return end && !end->R_RankLoading->ActiveSelf();
        }));
        RunFor(0.5);
        host_->RenderFrame();
        EXPECT_EQ(RankGame::Inst->powerReward > 0, c.chip);
        // Where the chip goes, the card looks as it does just beside the chip, unless a chip is drawn.
        eng::RenderColor seen = PixelIn(end->R_PowerChip.Get(), 0.1f, 0.5f);
        // 1.08 is a point eight percent of the chip's width beyond its far edge, still on the
        // card, so it gives the colour to expect where no chip is drawn.
        eng::RenderColor beside = PixelIn(end->R_PowerChip.Get(), 1.08f, 0.5f);
        EXPECT_EQ(!Near(seen, beside, 3), c.chip)
            << int(seen.r) << "," << int(seen.g) << "," << int(seen.b) << " beside " << int(beside.r) << ","
            << int(beside.g) << "," << int(beside.b);
        Save(c.picture);
        // The game and its result panel both have to go before the next case, or the wait there
        // could find this panel and sample the old result.
        RankGame::ExitGame();
        UIManager::ClosePanel(UIEnums::UIRankEndPanel, 1);
        RunFor(0.5);
    }
}

}  // namespace
