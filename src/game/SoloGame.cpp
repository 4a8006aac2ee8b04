/*
 * Starts solo levels and moves between them. StartGame() is the one place that creates a
 * controller, and the other static methods only choose the level for it. Progress lives in the
 * shared SoloGameData: OnGameEnd() writes to it, and GetNextPlayLevel() answers from it, with a
 * negative value meaning that no level is left.
 */
#include "game/SoloGame.h"

#include "data/config/LevelConfigTable.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "data/model/PoemData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/core/AppConfig.h"
#include "framework/services/AnalyticsEvents.h"
#include "framework/services/AudioController.h"
#include "framework/services/VeyAnalyst.h"
#include "framework/ui/ToastSink.h"
#include "framework/ui/UIEnums.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIPanel.h"

namespace {

// The pointers are not checked, so GameModels must exist with its solo data before this is called.
SoloGameData& Record() {
    return *GameModels::Inst()->gamesData->soloGameData;
}

void ShowAllCleared() {
    ToastSink::Pop(Utils::GetLanguage(SoloGame::kAllClearedText));
}

}  // namespace

void SoloGame::StartGame(int levelId) {
    if (auto* old = inst_.Get()) eng::GameObject::Destroy(old->gameObject());
    SoloGame* game = CreateGame<SoloGame>();
    inst_ = game;
    // Set before the lookups, so TryAgain() still knows the level after a failed start.
    game->levelId = levelId;
    if (auto level = LevelConfigTable::Inst()->Get(levelId); !level) {
        eng::Log::Error("获取关卡配置失败, levelId: {0}", levelId);
    } else if (!(game->poemWrapper = GameModels::Inst()->poemData->GetPoemWrapper(level->poemId))) {
        eng::Log::Error("获取PoemWrapper失败, levelId: {0}, poemId: {1}", levelId, level->poemId);
    } else {
        int startSecond = static_cast<int>(eng::Time::SinceStart());
        // A second start within the same second would carry equal data, and the open screen would stay as it
        // is.
        UIManager* manager = UIManager::Inst();
        // If the screen already shows 42 and the clock is still in second 42, 43 is passed;
        // another start within that second passes 44.
        if (UIPanel* open = manager ? manager->GetPanel(UIEnums::UISoloPlayPanel) : nullptr)
            if (auto shown = open->GetData().AsInt(); shown && *shown >= startSecond)
                startSecond = *shown + 1;
        UIManager::OpenPanel(UIEnums::UISoloPlayPanel, 1, UIData(startSecond));
        if (auto* audio = AudioController::GetInstance()) audio->SetBGAudioVolumn(EnBGAudioVolumnType::Play);
    }
    // Reached after a failed lookup as well, so the event counts attempts to start.
    const AppConfig* config = AppConfig::Inst();
    VeyAnalyst::Inst()->TrackEvent(
        eng::Log::Format(AnalyticsEvents::SoloGameStart, levelId, config ? config->Lang : std::string()));
}

void SoloGame::OnGameEnd(bool isRight, int duration) {
    Record().OnLevelEnd(levelId, isRight, duration);
}

void SoloGame::ContinueGame() {
    int next = Record().GetNextPlayLevel();
    if (next < 0)
        ShowAllCleared();
    else
        StartGame(next);
}

void SoloGame::ToNextLevel() {
    SoloGame* game = inst_.Get();
    if (!game) return;
    int current = game->levelId;
    int next = Record().GetNextPlayLevel();
    // With current level 5, a next level of 6 or 9 starts 6, a next level of 5 does nothing, and
    // -1 shows the toast.
    if (next >= current + 1)
        StartGame(current + 1);
    else if (next < 0)
        ShowAllCleared();
}

void SoloGame::TryAgain() {
    // The id is passed by value, so it outlives the controller that StartGame() destroys.
    if (SoloGame* game = inst_.Get()) StartGame(game->levelId);
}

void SoloGame::ToSpecificLevel(int levelId) {
    StartGame(levelId);
}
