#include <gtest/gtest.h>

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
        Listed(1, std::string("u") + std::to_string(score) + "_" + n, score);
        Listed(2, std::string("m") + std::to_string(score) + "_" + n, score / 30);
        score -= 6100;
    }
    Listed(1, GameModels::Inst()->playerData->uid() + "_清风", 12000);
    auto data = std::make_shared<UIRankPanelData>();
    UIManager::OpenPanel(UIEnums::UIRankPanel, 1, data);
    ASSERT_TRUE(Until([&] {
        auto* p = Panel<UIRankPanel>(UIEnums::UIRankPanel);
        return p && p->R_Ctrl_RankPlayDataList->GetGameObject().ActiveSelf();
    }));
    RunFor(0.3);
    Shot("leaderboard-rank.png");
    auto* p = Panel<UIRankPanel>(UIEnums::UIRankPanel);
    ASSERT_TRUE(Click(p->R_Match_Toggle->gameObject()));
    ASSERT_TRUE(Until([&] { return p->R_Ctrl_MatchPlayDataList->GetGameObject().ActiveSelf(); }));
    RunFor(0.3);
    Shot("leaderboard-match.png");
}

TEST_F(RankScreensRenderTest, PlayScreen) {
    items().IncreaseItem(ItemId::REFRESH, 3);
    RankGame::_EnterGame();
    ASSERT_TRUE(Until([&] { return Panel<UIRankPlayPanel>(UIEnums::UIRankPlayPanel) != nullptr; }));
    RunFor(3);
    Shot("rank-play-screen.png");
    auto* panel = Panel<UIRankPlayPanel>(UIEnums::UIRankPlayPanel);
    panel->OnGameEnd(true, false);
    RunFor(0.6);
    Shot("rank-play-answered.png");
}

TEST_F(RankScreensRenderTest, ResultScreen) {
    record().maxScore = 1800;
    RankGame::_EnterGame();
    auto row = std::make_shared<LevelConfigData>();
    row->time = 10;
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
}

TEST_F(RankScreensRenderTest, TheEnergyChipShowsOnlyWithAReward) {
    struct Case {
        bool right;
        float secondsLeft;
        bool chip;
        const char* picture;
    };
    for (const Case& c :
         {Case{true, 9.5f, true, "rank-result-reward.png"}, Case{false, 5, false, "rank-result-wrong.png"},
          Case{true, 0.2f, false, "rank-result-zero.png"}}) {
        SCOPED_TRACE(c.picture);
        record().maxScore = 1800;
        RankGame::_EnterGame();
        auto row = std::make_shared<LevelConfigData>();
        row->time = 10;
        RankGame::Inst->levelData = row;
        RankGame::Inst->gameTicker = 10 - c.secondsLeft;
        RankGame::Inst->OnGameEnd(c.right, false);
        UIManager::OpenPanel(UIEnums::UIRankEndPanel, 1);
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
        eng::RenderColor beside = PixelIn(end->R_PowerChip.Get(), 1.08f, 0.5f);
        EXPECT_EQ(!Near(seen, beside, 3), c.chip)
            << int(seen.r) << "," << int(seen.g) << "," << int(seen.b) << " beside " << int(beside.r) << ","
            << int(beside.g) << "," << int(beside.b);
        Save(c.picture);
        RankGame::ExitGame();
        UIManager::ClosePanel(UIEnums::UIRankEndPanel, 1);
        RunFor(0.5);
    }
}

}  // namespace
