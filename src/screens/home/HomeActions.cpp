#include "screens/home/HomeActions.h"

#include "framework/ui/UIEnums.h"
#include "framework/ui/UIManager.h"

void HomeActions::EnterRank() {
    UIManager::OpenPanel(UIEnums::UIRankPlayPanel, 1);
}

void HomeActions::EnterMatch() {
    UIManager::OpenPanel(UIEnums::UIReadyPanel, 1);
}

void HomeActions::OpenLeaderboards() {
    UIManager::OpenPanel(UIEnums::UIRankPanel, 1);
}
