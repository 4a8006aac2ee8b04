/*
 * Shows the result of the match held by MatchGame. Opening the screen runs OnRefreshUI, which
 * copies the row template once per entry in scoresData, marks the higher score and then shows or
 * hides the level-up sign with its sound. The buttons lead to the match leaderboard, out of the
 * mode or into another game.
 */
#include "screens/match/UIMatchEndPanel.h"

#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "data/model/PlayerData.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RectTransform.h"
#include "framework/services/AudioController.h"
#include "framework/ui/UIEnums.h"
#include "framework/ui/UIManager.h"
#include "game/MatchGame.h"
#include "screens/leaderboard/UIRankPanelData.h"

namespace {

void PlaySound(EnAudioType type) {
    if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(type);
}

void SetLabel(CommonButton* button, const std::string& label) {
    if (!button) return;
    if (auto* text = button->mLabel.Get()) text->text = label;
}

}  // namespace

void UIMatchEndPanel::OnAfterInitCompos() {
    R_Rank_Button->onClick.AddListener([] {
        auto data = std::make_shared<UIRankPanelData>();
        data->mode = GameMode::Match;
        UIManager::OpenPanel(UIEnums::UIRankPanel, 1, data);
        PlaySound(Click);
    });
    R_Quit_CommonButton->onClick.AddListener([] {
        MatchGame::ExitGame();
        PlaySound(Click);
    });
    R_Continue_CommonButton->onClick.AddListener([] {
        MatchGame::BeginGame();
        PlaySound(Click);
    });
}

void UIMatchEndPanel::OnOpen() {
    OnRefreshUI();
}

void UIMatchEndPanel::OnRefreshUI() {
    SetLabel(R_Quit_CommonButton.Get(), Utils::GetLanguage(10025));
    SetLabel(R_Continue_CommonButton.Get(), Utils::GetLanguage(10026));
    R_RankLoading->SetActive(false);
    MatchGame* game = MatchGame::Inst();
    // Stays -1 when no row carries the player's uid, which then counts as no level gained for any
    // level before the game from 0 up.
    int ownLevel = -1;
    auto* parent = R_Players_RectTransform.Get();
    eng::GameObject* tmpl = endPlayerTemplate.Get();
    if (game && parent && tmpl) {
        std::string own = GameModels::Inst()->playerData->uid();
        float y = 0;
        for (const auto& score : game->scoresData) {
            eng::GameObject* copy = eng::LayoutLoader::Copy(tmpl, &parent->GetGameObject());
            auto* row = copy ? copy->GetComponent<MatchEndPlayerComp>() : nullptr;
            // A failed copy is skipped before y moves, so it leaves no gap between the rows.
            if (!row) continue;
            if (auto* rt = eng::RectTransform::Of(copy)) rt->anchoredPosition.y = y;
            y -= kRowSpacing;
            row->SetData(score);
            mepcList.emplace_back(row);
            if (score.uid == own) ownLevel = score.level;
        }
    }
    // Compares the first two entries only. Scores of 30 and 20 mark the first row; 20 and 20 mark
    // neither, as both comparisons are strict.
    if (game && mepcList.size() >= 2) {
        int s0 = game->scoresData[0].gameScore, s1 = game->scoresData[1].gameScore;
        auto* first = mepcList[0].Get();
        auto* second = mepcList[1].Get();
        if (first) first->SetWonOrLose(s0 > s1);
        if (second) second->SetWonOrLose(s0 < s1);
    }
    // The sign and the sound follow the player's level, not the score comparison above: going from
    // 4 to 5 plays MatchWin, while a higher score that leaves the level at 4 plays MatchLose.
    bool levelUp = game && game->beforeGameLevel < ownLevel;
    R_Won->SetActive(levelUp);
    PlaySound(levelUp ? MatchWin : MatchLose);
    R_Rank_Text->GetGameObject().SetActive(false);
}
