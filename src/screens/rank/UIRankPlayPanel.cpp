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
    if (auto* poem = R_Poem_PoemComp.Get())
        poem->onPlayerSelectedCallback = [this](bool isRight, bool hasTrick) {
            OnGameEnd(isRight, hasTrick);
        };
    if (auto* result = R_Result_Animator.Get()) result->SetInteger("State", 0);
    if (RankGame* game = RankGame::Inst.Get()) {
        eng::Ref<UIRankPlayPanel> self(this);
        game->unSelectGameEndCallback = [self] {
            if (UIRankPlayPanel* panel = self.Get()) panel->OnGameEnd(false, false);
        };
    }
    if (auto* refresh = R_Refresh_Button.Get()) refresh->onClick.AddListener([this] { OnRefresh(); });
    RegisterEvent(EventID::OnItemsDataChanged);
    if (auto* icon = R_RefreshIcon_RectTransform.Get())
        refreshAnimator = icon->GetGameObject().GetComponent<eng::Animator>();
}

void UIRankPlayPanel::OnOpen() {
    // A refresh opens the screen again: a new question, choices open, no stamp.
    answered_ = false;
    revealRoutine_.Disconnect();
    if (auto* result = R_Result_Animator.Get()) result->SetInteger("State", 0);
    if (auto* refresh = R_Refresh_Button.Get()) refresh->interactable = true;
    OnRefreshUI();
}

void UIRankPlayPanel::OnRefreshUI() {
    RankGame* game = RankGame::Inst.Get();
    if (auto* poem = R_Poem_PoemComp.Get(); poem && game && game->poemWrapper)
        poem->SetData(game->poemWrapper, "");
    ShowRefreshAmount();
}

void UIRankPlayPanel::ShowRefreshAmount() {
    int held = GameModels::Inst()->itemsData->GetItemAmount(ItemId::REFRESH);
    if (auto* t = R_RefreshAmount_Text.Get()) t->text = eng::Log::Format(Utils::GetLanguage(10029), 1, held);
}

void UIRankPlayPanel::OnEvent(int eventId, VeyEventParam*) {
    if (eventId == EventID::OnItemsDataChanged) ShowRefreshAmount();
}

void UIRankPlayPanel::Update() {
    RankGame* game = RankGame::Inst.Get();
    if (!game) return;
    if (!game->isGameEnd) {
        if (auto* bar = R_FilledTime_Image.Get()) bar->fillAmount = game->remainingPercent();
        if (auto* t = R_SurplusTime_Text.Get())
            t->text = eng::Log::Format(Utils::GetLanguage(10028), game->remainingTime());
    } else if (auto* t = R_SurplusTime_Text.Get()) {
        t->text = eng::Log::Format(Utils::GetLanguage(10028), 0.0f);
    }
}

void UIRankPlayPanel::OnGameEnd(bool isRight, bool hasTrick) {
    if (answered_) return;
    answered_ = true;
    if (auto* poem = R_Poem_PoemComp.Get()) poem->DisableAllSelectionClick();
    if (RankGame* game = RankGame::Inst.Get()) game->OnGameEnd(isRight, hasTrick);
    if (auto* result = R_Result_Animator.Get()) result->SetInteger("State", isRight ? 1 : 2);
    if (auto* refresh = R_Refresh_Button.Get()) refresh->interactable = false;
    revealRoutine_ = eng::Engine::Get().StartRoutine(this, RevealThenResult());
}

eng::Routine UIRankPlayPanel::RevealThenResult() {
    co_await eng::WaitSeconds{kRevealDelay};
    if (auto* poem = R_Poem_PoemComp.Get()) poem->ShowAnswer();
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
