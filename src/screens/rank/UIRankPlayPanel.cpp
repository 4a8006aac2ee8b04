/*
 * Runs one rank question on screen: it ties the poem widget and the game's time-out to one ending
 * path, draws the time left each frame, and goes on to the result screen after the answer is
 * revealed. Both endings meet in OnGameEnd, where answered_ lets only the first one through until
 * OnOpen clears it for the next question. The question, its timer and its outcome live in
 * RankGame, which is fetched afresh at each use and may be absent.
 */
#include "screens/rank/UIRankPlayPanel.h"

#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "data/model/ItemId.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/core/EventID.h"
#include "framework/services/AudioController.h"
#include "framework/ui/UIEnums.h"
#include "framework/ui/UIManager.h"
#include "game/RankGame.h"

void UIRankPlayPanel::OnAfterInitCompos() {
    R_Poem_PoemComp->onPlayerSelectedCallback = [this](bool isRight, bool hasTrick) {
        OnGameEnd(isRight, hasTrick);
    };
    R_Result_Animator->SetInteger("State", 0);
    if (RankGame* game = RankGame::Inst.Get()) {
        // The game keeps this callback, so it holds a Ref and tests it: a time-out that comes
        // after the panel is gone does nothing.
        eng::Ref<UIRankPlayPanel> self(this);
        game->unSelectGameEndCallback = [self] {
            if (UIRankPlayPanel* panel = self.Get()) panel->OnGameEnd(false, false);
        };
    }
    R_Refresh_Button->onClick.AddListener([this] { OnRefresh(); });
    RegisterEvent(EventID::OnItemsDataChanged);
    refreshAnimator = R_RefreshIcon_RectTransform->GetGameObject().GetComponent<eng::Animator>();
}

void UIRankPlayPanel::OnOpen() {
    // A refresh opens the screen again: a new question, choices open, no stamp.
    answered_ = false;
    // A reveal still waiting from the previous question would otherwise show the new question's
    // answer and open the result screen.
    revealRoutine_.Disconnect();
    R_Result_Animator->SetInteger("State", 0);
    R_Refresh_Button->interactable = true;
    OnRefreshUI();
}

void UIRankPlayPanel::OnRefreshUI() {
    RankGame* game = RankGame::Inst.Get();
    if (game && game->poemWrapper) R_Poem_PoemComp->SetData(game->poemWrapper, "");
    ShowRefreshAmount();
}

void UIRankPlayPanel::ShowRefreshAmount() {
    int held = GameModels::Inst()->itemsData->GetItemAmount(ItemId::REFRESH);
    R_RefreshAmount_Text->text = Utils::FormatLanguage(10029, 1, held);
}

void UIRankPlayPanel::OnEvent(int eventId, VeyEventParam*) {
    if (eventId == EventID::OnItemsDataChanged) ShowRefreshAmount();
}

void UIRankPlayPanel::Update() {
    RankGame* game = RankGame::Inst.Get();
    if (!game) return;
    // Once the game has ended the seconds read 0, while the bar keeps the fill of its last running
    // frame.
    if (!game->isGameEnd) {
        R_FilledTime_Image->fillAmount = game->remainingPercent();
        R_SurplusTime_Text->text = Utils::FormatLanguage(10028, game->remainingTime());
    } else {
        R_SurplusTime_Text->text = Utils::FormatLanguage(10028, 0.0f);
    }
}

void UIRankPlayPanel::OnGameEnd(bool isRight, bool hasTrick) {
    if (answered_) return;
    answered_ = true;
    R_Poem_PoemComp->DisableAllSelectionClick();
    if (RankGame* game = RankGame::Inst.Get()) game->OnGameEnd(isRight, hasTrick);
    // 1 stamps a right answer and 2 a wrong one, which a time-out also gets; OnOpen puts back 0.
    R_Result_Animator->SetInteger("State", isRight ? 1 : 2);
    R_Refresh_Button->interactable = false;
    revealRoutine_ = eng::Engine::Get().StartRoutine(this, RevealThenResult());
}

eng::Routine UIRankPlayPanel::RevealThenResult() {
    co_await eng::WaitSeconds{kRevealDelay};
    R_Poem_PoemComp->ShowAnswer();
    co_await eng::WaitSeconds{kResultDelay};
    UIManager::OpenPanel(UIEnums::UIRankEndPanel, 1);
}

void UIRankPlayPanel::OnRefresh() {
    // A press after the answer would spend a refresh on a question that is already over: it is ignored.
    RankGame* game = RankGame::Inst.Get();
    if (!game || game->isGameEnd) return;
    game->TryUseRefresh();
    if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(Click);
    if (auto* spin = refreshAnimator.Get()) spin->SetTrigger("Refresh");
}
