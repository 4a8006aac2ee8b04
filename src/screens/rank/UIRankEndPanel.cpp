/*
 * Shows how a rank question ended and where the player now stands. The figures come from two
 * places: Outcome() gives what this question earned, Record() the running total, the position and
 * whether the run is over. OnOpen plays the sound and fills everything through OnRefreshUI; the
 * position may come later, and the event registered at setup then redraws that part alone.
 */
#include "screens/rank/UIRankEndPanel.h"

#include "data/config/TitleConfigTable.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "engine/core/Log.h"
#include "framework/core/EventID.h"
#include "framework/services/AudioController.h"
#include "framework/ui/UIEnums.h"
#include "framework/ui/UIManager.h"
#include "game/RankGame.h"
#include "screens/leaderboard/UIRankPanelData.h"
#include "screens/rank/TitleProgress.h"
#include "screens/rank/UIRankEndQuitMsgPanelData.h"

namespace {

void PlaySound(EnAudioType type) {
    if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(type);
}

// Nothing is checked on the way, so the models and the rank record must exist before the panel
// opens.
RankGameData& Record() {
    return *GameModels::Inst()->gamesData->rankGameData;
}

/// The live controller's outcome, or the last one kept after it ended.
RankGameOutcome Outcome() {
    if (RankGame* game = RankGame::Inst.Get()) return {game->isRight, game->levelScore, game->powerReward};
    return RankGame::lastOutcome;
}

void SetLabel(CommonButton* button, const std::string& text) {
    if (button && button->mLabel.Get()) button->mLabel->text = text;
}

}  // namespace

void UIRankEndPanel::OnAfterInitCompos() {
    // The button handlers capture nothing and call static functions, so they do not depend on this
    // panel's state.
    R_Rank_Button->onClick.AddListener([] {
        auto data = std::make_shared<UIRankPanelData>();
        data->mode = GameMode::Rank;
        UIManager::OpenPanel(UIEnums::UIRankPanel, 1, data);
        PlaySound(Click);
    });
    R_Quit_CommonButton->onClick.AddListener([] {
        auto data = std::make_shared<UIRankEndQuitMsgPanelData>();
        // Quit only opens a dialog; the game is left when its quit callback runs, and its other
        // callback does the same as the continue button.
        data->onQuitCallback = [] { RankGame::ExitGame(); };
        data->onContinuePlayCallback = [] { RankGame::ContinueGame(false); };
        UIManager::OpenPanel(UIEnums::UIRankEndQuitMsgPanel, 1, data);
        PlaySound(Click);
    });
    R_Continue_CommonButton->onClick.AddListener([] {
        RankGame::ContinueGame(false);
        PlaySound(Click);
    });
    RegisterEvent(EventID::OnRankPlayGameEndDataReceived);
}

void UIRankEndPanel::OnOpen() {
    // The score picks the sound, not the right or wrong flag.
    PlaySound(Outcome().levelScore != 0 ? RankEnd : SoloLose);
    OnRefreshUI();
}

void UIRankEndPanel::OnRefreshUI() {
    RankGameOutcome outcome = Outcome();
    int total = Record().maxScore;
    R_MaxScore_Text->text = std::to_string(total);
    R_LevelScore_Text->text = eng::Log::Format("+{0}", outcome.levelScore);
    R_LevelScore_Text->color = outcome.levelScore > 0 ? hasScoreColor : noScoreColor;
    // The energy chip shows only with a reward: without one it would be an empty box.
    R_PowerChip->SetActive(outcome.powerReward > 0);
    R_PowerAdd_Text->GetGameObject().SetActive(outcome.powerReward > 0);
    R_PowerAdd_Text->text = eng::Log::Format("+{0}", outcome.powerReward);
    std::string nextTitle;
    // At the top title nextTitle is empty, and TitleProgress then never reads nextScore.
    int nextScore = -1;
    std::string title = TitleConfigTable::Inst()->GetTitleAndNext(total, nextTitle, nextScore);
    R_Title_Text->text = title;
    TitleProgress::Show(total, nextTitle, nextScore, R_NextTitle_Text.Get(), R_Stars_TitleStarComp.Get());
    ShowPosition();
    SetLabel(R_Continue_CommonButton.Get(), Utils::GetLanguage(Record().lastGameIsDead() ? 10020 : 10016));
    SetLabel(R_Quit_CommonButton.Get(), Utils::GetLanguage(10015));
}

void UIRankEndPanel::ShowPosition() {
    // A negative position means not known yet: the loading mark shows and the line is formatted
    // with an empty string. Zero counts as known.
    int position = Record().realTimeRank;
    bool known = position >= 0;
    R_RankLoading->SetActive(!known);
    R_Rank_Text->text =
        known ? Utils::FormatLanguage(10018, position) : Utils::FormatLanguage(10018, std::string());
}

// The id is ignored because OnAfterInitCompos registers a single event; registering another one
// here would need a check.
void UIRankEndPanel::OnEvent(int, VeyEventParam*) {
    ShowPosition();
}
