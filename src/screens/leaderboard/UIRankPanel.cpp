/*
 * Switches the leaderboard between its two tabs. Opening the panel, pressing a toggle and
 * receiving a board all lead to SelectRankTab or SelectMatchTab, which show the board if it is
 * ready, or else the loading mark while a request goes out. The arrival event runs the same method
 * again, which can then take the ready branch. The mode field decides which arrival matters.
 */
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
    R_Back_Button->onClick.AddListener([this] {
        GameRankData::Inst()->ClearData();
        CloseSelf();
        PlaySound(ClickBack);
    });
    R_Rank_Toggle->onValueChanged.AddListener([this](bool on) {
        // The toggle also reports being switched off; without this return the tab being left would
        // select itself again.
        if (!on) return;
        SelectRankTab();
        PlaySound(Click);
    });
    R_Match_Toggle->onValueChanged.AddListener([this](bool on) {
        if (!on) return;
        SelectMatchTab();
        PlaySound(Click);
    });
    R_RankToggle_Text->text = Utils::GetLanguage(10002);
    R_MatchToggle_Text->text = Utils::GetLanguage(10003);
    RegisterEvent(EventID::OnRankDataListReceived);
    RegisterEvent(EventID::OnMatchDataListReceived);
}

void UIRankPanel::OnOpen() {
    uiData = GetData().As<UIRankPanelData>();
    GameMode shown = uiData ? uiData->mode : GameMode::Rank;
    if (shown == GameMode::Match) {
        // Setting the toggle silently keeps its listener from selecting the tab a second time and
        // playing a click on opening.
        R_Match_Toggle->SetIsOnWithoutNotify(true);
        SelectMatchTab();
    } else {
        R_Rank_Toggle->SetIsOnWithoutNotify(true);
        SelectRankTab();
    }
}

void UIRankPanel::SelectRankTab() {
    mode = GameMode::Rank;
    SetActive(R_Ctrl_MatchPlayDataList.Get(), false);
    auto* boards = GameRankData::Inst();
    if (boards->IsRankDataReady) {
        R_Loading->SetActive(false);
        SetActive(R_Ctrl_RankPlayDataList.Get(), true);
        R_Ctrl_RankPlayDataList->ShowData();
    } else {
        SetActive(R_Ctrl_RankPlayDataList.Get(), false);
        R_Loading->SetActive(true);
        boards->RequestRankDataList();
    }
}

void UIRankPanel::SelectMatchTab() {
    mode = GameMode::Match;
    SetActive(R_Ctrl_RankPlayDataList.Get(), false);
    auto* boards = GameRankData::Inst();
    if (boards->IsMatchDataReady) {
        R_Loading->SetActive(false);
        SetActive(R_Ctrl_MatchPlayDataList.Get(), true);
        R_Ctrl_MatchPlayDataList->ShowData();
    } else {
        SetActive(R_Ctrl_MatchPlayDataList.Get(), false);
        R_Loading->SetActive(true);
        boards->RequestMatchDataList();
    }
}

void UIRankPanel::OnEvent(int eventId, VeyEventParam*) {
    // A board arriving while the other tab is open changes nothing on screen; its own tab checks
    // the ready flag when it is next selected.
    if (eventId == EventID::OnRankDataListReceived && mode == GameMode::Rank) SelectRankTab();
    if (eventId == EventID::OnMatchDataListReceived && mode == GameMode::Match) SelectMatchTab();
}
