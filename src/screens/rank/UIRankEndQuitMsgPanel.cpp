#include "screens/rank/UIRankEndQuitMsgPanel.h"

#include "data/config/TitleConfigTable.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "framework/services/AudioController.h"
#include "screens/rank/TitleProgress.h"

void UIRankEndQuitMsgPanel::OnAfterInitCompos() {
    if (auto* quit = R_Quit_CommonButton.Get())
        quit->onClick.AddListener([this] { Press(uiData ? uiData->onQuitCallback : nullptr); });
    if (auto* next = R_Continue_CommonButton.Get())
        next->onClick.AddListener([this] { Press(uiData ? uiData->onContinuePlayCallback : nullptr); });
}

void UIRankEndQuitMsgPanel::Press(std::function<void()> action) {
    CloseSelf();
    if (action) action();
    if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(Click);
}

void UIRankEndQuitMsgPanel::OnOpen() {
    uiData = GetData().As<UIRankEndQuitMsgPanelData>();
    OnRefreshUI();
}

void UIRankEndQuitMsgPanel::OnRefreshUI() {
    if (auto* t = R_Msg_Text.Get()) t->text = Utils::GetLanguage(10021);
    if (auto* b = R_Quit_CommonButton.Get(); b && b->mLabel.Get())
        b->mLabel->text = Utils::GetLanguage(10015);
    if (auto* b = R_Continue_CommonButton.Get(); b && b->mLabel.Get())
        b->mLabel->text = Utils::GetLanguage(10022);
    int total = GameModels::Inst()->gamesData->rankGameData->maxScore;
    std::string nextTitle;
    int nextScore = -1;
    TitleConfigTable::Inst()->GetNextTitleAndScore(total, nextTitle, nextScore);
    TitleProgress::Show(total, nextTitle, nextScore, R_NextTitle_Text.Get(), R_Stars_TitleStarComp.Get());
}
