/*
 * Asks for confirmation before a rank run ends and runs the action chosen by the opener. OnOpen
 * takes the two actions from the data passed in, and both buttons go through Press. The progress
 * part is worked out from the current total at each refresh.
 */
#include "screens/rank/UIRankEndQuitMsgPanel.h"

#include "data/config/TitleConfigTable.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "framework/services/AudioController.h"
#include "screens/rank/TitleProgress.h"

void UIRankEndQuitMsgPanel::OnAfterInitCompos() {
    // uiData is set in OnOpen, after this hook-up, so the action is looked up at press time;
    // without data the button just closes the dialog.
    R_Quit_CommonButton->onClick.AddListener([this] { Press(uiData ? uiData->onQuitCallback : nullptr); });
    R_Continue_CommonButton->onClick.AddListener(
        [this] { Press(uiData ? uiData->onContinuePlayCallback : nullptr); });
}

// Taken by value, so the action stays callable even if uiData changes while the panel closes.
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
    R_Msg_Text->text = Utils::GetLanguage(10021);
    if (auto* label = R_Quit_CommonButton->mLabel.Get()) label->text = Utils::GetLanguage(10015);
    if (auto* label = R_Continue_CommonButton->mLabel.Get()) label->text = Utils::GetLanguage(10022);
    int total = GameModels::Inst()->gamesData->rankGameData->maxScore;
    std::string nextTitle;
    int nextScore = -1;
    TitleConfigTable::Inst()->GetNextTitleAndScore(total, nextTitle, nextScore);
    TitleProgress::Show(total, nextTitle, nextScore, R_NextTitle_Text.Get(), R_Stars_TitleStarComp.Get());
}
