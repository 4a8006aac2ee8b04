/*
 * Turns main-screen presses into game entries: rank and match go to their game classes, while the
 * leaderboard's opening tab travels in the data record given to the panel.
 */
#include "screens/home/HomeActions.h"

#include <memory>

#include "framework/ui/UIEnums.h"
#include "framework/ui/UIManager.h"
#include "game/MatchGame.h"
#include "game/RankGame.h"
#include "screens/leaderboard/UIRankPanelData.h"

void HomeActions::EnterRank() {
    RankGame::ContinueGame(true);
}

void HomeActions::EnterMatch() {
    MatchGame::BeginGame();
}

void HomeActions::OpenLeaderboards() {
    auto data = std::make_shared<UIRankPanelData>();
    data->mode = GameMode::Rank;
    UIManager::OpenPanel(UIEnums::UIRankPanel, 1, data);
}
