#include "screens/leaderboard/UIRankPanel.h"

#include "data/config/Utils.h"
#include "framework/core/EventID.h"
#include "framework/services/AudioController.h"
#include "game/GameRankData.h"

namespace {

void PlaySound(EnAudioType type) {
    if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(type);
}

void SetActive(eng::Component* c, bool on) {
    if (c) c->GetGameObject().SetActive(on);
}

}  // namespace

void UIRankPanel::OnAfterInitCompos() {
    if (auto* back = R_Back_Button.Get())
        back->onClick.AddListener([this] {
            GameRankData::Inst()->ClearData();
            CloseSelf();
            PlaySound(ClickBack);
        });
    if (auto* tab = R_Rank_Toggle.Get())
        tab->onValueChanged.AddListener([this](bool on) {
            if (!on) return;
            SelectRankTab();
            PlaySound(Click);
        });
    if (auto* tab = R_Match_Toggle.Get())
        tab->onValueChanged.AddListener([this](bool on) {
            if (!on) return;
            SelectMatchTab();
            PlaySound(Click);
        });
    if (auto* t = R_RankToggle_Text.Get()) t->text = Utils::GetLanguage(10002);
    if (auto* t = R_MatchToggle_Text.Get()) t->text = Utils::GetLanguage(10003);
    RegisterEvent(EventID::OnRankDataListReceived);
    RegisterEvent(EventID::OnMatchDataListReceived);
}

void UIRankPanel::OnOpen() {
    uiData = GetData().As<UIRankPanelData>();
    GameMode shown = uiData ? uiData->mode : GameMode::Rank;
    if (shown == GameMode::Match) {
        if (auto* tab = R_Match_Toggle.Get()) tab->SetIsOnWithoutNotify(true);
        SelectMatchTab();
    } else {
        if (auto* tab = R_Rank_Toggle.Get()) tab->SetIsOnWithoutNotify(true);
        SelectRankTab();
    }
}

void UIRankPanel::SelectRankTab() {
    mode = GameMode::Rank;
    SetActive(R_Ctrl_MatchPlayDataList.Get(), false);
    auto* boards = GameRankData::Inst();
    if (boards->IsRankDataReady) {
        if (auto* loading = R_Loading.Get()) loading->SetActive(false);
        SetActive(R_Ctrl_RankPlayDataList.Get(), true);
        if (auto* list = R_Ctrl_RankPlayDataList.Get()) list->ShowData();
    } else {
        SetActive(R_Ctrl_RankPlayDataList.Get(), false);
        if (auto* loading = R_Loading.Get()) loading->SetActive(true);
        boards->RequestRankDataList();
    }
}

void UIRankPanel::SelectMatchTab() {
    mode = GameMode::Match;
    SetActive(R_Ctrl_RankPlayDataList.Get(), false);
    auto* boards = GameRankData::Inst();
    if (boards->IsMatchDataReady) {
        if (auto* loading = R_Loading.Get()) loading->SetActive(false);
        SetActive(R_Ctrl_MatchPlayDataList.Get(), true);
        if (auto* list = R_Ctrl_MatchPlayDataList.Get()) list->ShowData();
    } else {
        SetActive(R_Ctrl_MatchPlayDataList.Get(), false);
        if (auto* loading = R_Loading.Get()) loading->SetActive(true);
        boards->RequestMatchDataList();
    }
}

void UIRankPanel::OnEvent(int eventId, VeyEventParam*) {
    if (eventId == EventID::OnRankDataListReceived && mode == GameMode::Rank) SelectRankTab();
    if (eventId == EventID::OnMatchDataListReceived && mode == GameMode::Match) SelectMatchTab();
}
