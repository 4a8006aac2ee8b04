/*
 * Runs the single-player rank mode one question at a time: it takes the entry price, picks a
 * level, runs the clock and books the score and energy reward. ContinueGame decides what has to be
 * paid and _EnterGame builds a new controller, which the lacking-item dialog can also reach
 * without payment. The flags isGameEnd and isPause both stop the clock in Update. Refreshing swaps
 * the question inside the same controller, while each new round replaces the controller.
 */
#include "game/RankGame.h"

#include <algorithm>
#include <cmath>

#include "data/config/GameModeConfigTable.h"
#include "data/config/LevelConfigTable.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "data/model/ItemId.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/core/EventID.h"
#include "framework/core/VeyEventManager.h"
#include "framework/services/AnalyticsEvents.h"
#include "framework/services/AudioController.h"
#include "framework/services/VeyAD.h"
#include "framework/services/VeyAnalyst.h"
#include "framework/ui/UIEnums.h"
#include "framework/ui/UIFortuneStorePanelData.h"
#include "framework/ui/UILowPropertyMsgPanelData.h"
#include "framework/ui/UIManager.h"
#include "game/ItemLackingDialog.h"

namespace {

constexpr int kRankModeId = 1001;

void SetMusicVolume(EnBGAudioVolumnType type) {
    if (auto* audio = AudioController::GetInstance()) audio->SetBGAudioVolumn(type);
}

void DestroyCurrent() {
    if (RankGame* live = RankGame::Inst.Get()) eng::GameObject::Destroy(&live->GetGameObject());
}

}  // namespace

void RankGame::ContinueGame(bool fromMain) {
    DestroyCurrent();
    auto mode = GameModeConfigTable::Inst()->Get(kRankModeId);
    auto* models = GameModels::Inst();
    // A lost last game costs one life wherever the call comes from. Otherwise energy is taken only
    // when coming from the main screen, so going on after a won round is free. The two prices are
    // never taken together.
    if (models->gamesData->rankGameData->lastGameIsDead()) {
        if (!models->itemsData->UseItem(ItemId::LIFE, 1)) {
            OnItemLacking(ItemId::LIFE, 10010);
            return;
        }
    } else if (fromMain) {
        // A missing table row makes the entry cost 0 and does not block the game.
        int cost = mode ? mode->consumeItemAmount : 0;
        if (!models->itemsData->UseItem(ItemId::POWER, cost)) {
            OnItemLacking(ItemId::POWER, 10023);
            return;
        }
    }
    _EnterGame();
}

void RankGame::_EnterGame() {
    // Repeated here because the dialog's callback comes straight to this method, without passing
    // through ContinueGame at that time.
    DestroyCurrent();
    RankGame* game = CreateGame<RankGame>();
    Inst = game;
    // The previous round's outcome is cleared before the new round starts, so it cannot be read as
    // the result of this one.
    lastOutcome = {};
    // The level is chosen before the play panel opens, so the panel finds the question of the new
    // round.
    game->SetGameData();
    UIManager::ClosePanel(UIEnums::UIRankEndPanel, 1);
    UIManager::ClosePanel(UIEnums::UIRankPlayPanel, 1);
    OpenPlayPanel();
    game->StartGame();
    VeyAnalyst::Inst()->TrackEvent(
        AnalyticsEvents::Name(AnalyticsEvents::RankGameStart, AnalyticsEvents::Lang()));
}

void RankGame::OpenPlayPanel() {
    UIManager::OpenPanel(UIEnums::UIRankPlayPanel, 1, static_cast<float>(eng::Time::SinceStart()));
}

void RankGame::OnItemLacking(int itemId, int msgLanId) {
    ItemLackingDialog::Open(itemId, msgLanId, [] { _EnterGame(); });
}

void RankGame::ExitGame() {
    eng::Log::Error("RankGame Exit Game");
    // The event goes out while the controller and its panels still exist, so listeners can still
    // read them.
    VeyEventManager::Inst()->SendEvent(EventID::OnRankPlayGameExit);
    UIManager::ClosePanel(UIEnums::UIRankEndPanel, 1);
    UIManager::ClosePanel(UIEnums::UIRankPlayPanel, 1);
    DestroyCurrent();
    SetMusicVolume(EnBGAudioVolumnType::Normal);
}

float RankGame::remainingTime() const {
    float limit = levelData ? static_cast<float>(levelData->time) : 0.0f;
    // Never negative: with a limit of 30 seconds, 12 elapsed leave 18 and 31 elapsed leave 0.
    // Without a level the result is 0.
    return std::max(limit - gameTicker, 0.0f);
}

float RankGame::remainingPercent() const {
    // Guards the division against a level without a time limit. With 18 of 30 seconds left the
    // result is 0.6.
    if (!levelData || levelData->time <= 0) return 0.0f;
    return remainingTime() / static_cast<float>(levelData->time);
}

void RankGame::SetGameData() {
    auto* models = GameModels::Inst();
    auto levels = models->poemData->GetRandomLevels(models->gamesData->rankGameData->maxScore, 1);
    // An empty pick falls back to id 0. If the table has no such level, levelData and poemWrapper
    // are both null, which the time methods handle as zero time.
    levelId = levels.empty() ? 0 : levels[0];
    levelData = LevelConfigTable::Inst()->Get(levelId);
    poemWrapper = levelData ? models->poemData->GetPoemWrapper(levelData->poemId) : nullptr;
    if (!levelData) eng::Log::Error("RankGame: no level to play ({0})", levelId);
}

void RankGame::StartGame() {
    isGameEnd = false;
    isPause = false;
    SetMusicVolume(EnBGAudioVolumnType::Play);
}

void RankGame::Update() {
    if (isGameEnd || isPause) return;
    gameTicker += static_cast<float>(VeyAD::QuestionDeltaTime());  // waits while a video covers it
    float limit = levelData ? static_cast<float>(levelData->time) : 0.0f;
    // The callback runs again on each later update until the round is ended or paused. With no
    // level the limit is 0, so it is due at the first update.
    if (gameTicker >= limit && unSelectGameEndCallback) unSelectGameEndCallback();
}

int RankGame::ScoreFor(float percent) {
    // The cast cuts off the fraction, so a product of 59.9 scores 59, unlike the rounding used for
    // the energy reward.
    return static_cast<int>(percent * static_cast<float>(SINGLE_LEVEL_MAX_SCORE));
}

int RankGame::PowerRewardFor(float percent) {
    // nearbyint rounds to the nearest integer with halves to the even one (the default rounding mode).
    float reward = std::nearbyint(percent * static_cast<float>(FULL_POWER_REWARD));
    // By the rounding above 2.5 becomes 2 and 3.5 becomes 4; the clamp then keeps the reward
    // between 0 and the full amount.
    return static_cast<int>(std::clamp(reward, 0.0f, static_cast<float>(FULL_POWER_REWARD)));
}

void RankGame::OnGameEnd(bool right, bool /*hasTrick*/) {
    // A round ends once. An answer and the time limit can both lead here, and a second pass would
    // book the score and the energy again.
    if (isGameEnd) return;
    isGameEnd = true;
    float percent = remainingPercent();
    // A wrong answer scores 0 however much time is left, and it is still reported to the rank data
    // below, which needs to know of the loss.
    levelScore = right ? ScoreFor(percent) : 0;
    auto* models = GameModels::Inst();
    models->gamesData->rankGameData->OnGameEnd(levelScore, right);
    isRight = right;
    if (right) {
        powerReward = PowerRewardFor(percent);
        if (powerReward > 0) models->itemsData->IncreaseItem(ItemId::POWER, powerReward);
    }
    // This copy can be read after the controller has been destroyed; it stays until the next
    // _EnterGame clears it.
    lastOutcome = {isRight, levelScore, powerReward};
}

void RankGame::TryUseRefresh() {
    // The clock stops before the item is tried, so no time is lost while the dialog is open.
    // RefreshGame lifts the pause on success, the dialog's callbacks otherwise.
    isPause = true;
    if (GameModels::Inst()->itemsData->UseItem(ItemId::REFRESH, 1)) {
        RefreshGame();
        return;
    }
    OnRefreshLacking();
}

void RankGame::OnRefreshLacking() {
    // Every way out of the dialog resumes this question unless a completed video swapped it.
    eng::Ref<RankGame> self(this);
    auto resume = [self] {
        // The callbacks can outlive the round, so they hold a Ref and do nothing once the
        // controller is gone.
        if (RankGame* game = self.Get()) game->isPause = false;
    };
    auto data = std::make_shared<UILowPropertyMsgPanelData>();
    data->msg = Utils::GetLanguage(10014);
    data->itemId = ItemId::REFRESH;
    data->toStoreCallback = [resume] {
        auto store = std::make_shared<UIFortuneStorePanelData>();
        // Going to the store keeps the question paused; it resumes only when the store closes.
        store->onCloseCallback = resume;
        UIManager::OpenPanel(UIEnums::UIFortuneStorePanel, 1, store);
    };
    data->getFreeCallback = [self, resume] {
        VeyAD::Inst()->ShowRewardedAd([self, resume](bool completed) {
            RankGame* game = self.Get();
            if (completed && game)
                game->RefreshGame();
            else
                resume();
        });
    };
    data->closeCallback = resume;
    UIManager::OpenPanel(UIEnums::UILowPropertyMsgPanel, 1, data);
}

// Swaps in a new level and gives it the full time by setting the ticker to 0. The level is set
// before the panel is opened again, so the panel shows the new question.
void RankGame::RefreshGame() {
    SetGameData();
    isPause = false;
    gameTicker = 0;
    OpenPlayPanel();
}

void RankGame::OnDestroy() {
    eng::Log::Error("RankGame Destroy");
}
