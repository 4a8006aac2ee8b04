/*
 * Runs the questions of a match one after the other and mirrors every player's results in rows.
 * UpdatePoem loads the current record and sets poemTicker; Update counts it down; a press or the
 * end of the time goes to OnAnswer, which hands the result to MatchGame and starts
 * poemRefreshTicker, whose end calls UpdatePoem again. poemEnd tells the two phases apart: false
 * while a question can be answered, true while an answer is revealed or no question is left.
 */
#include "screens/match/UIMatchPlayPanel.h"

#include <algorithm>

#include "data/config/LevelConfigTable.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "data/model/PlayerData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventID.h"
#include "framework/services/VeyAD.h"
#include "game/MatchGame.h"
#include "screens/leaderboard/MatchItem.h"

void UIMatchPlayPanel::OnAfterInitCompos() {
    R_Poem_PoemComp->onPlayerSelectedCallback = [this](bool isRight, bool hasTrick) {
        OnAnswer(isRight, hasTrick);
    };
    R_Waiting_Text->GetGameObject().SetActive(false);
    RegisterEvent(EventID::OnPoemResultDataChanged);
    RegisterEvent(EventID::OnMatchPlayForceSync);
}

void UIMatchPlayPanel::OnOpen() {
    OnRefreshUI();
    MatchGame* game = MatchGame::Inst();
    auto* parent = R_Players_RectTransform.Get();
    eng::GameObject* tmpl = playerCompTemplate.Get();
    // Opening the panel again finds the dictionary filled and keeps the rows it has instead of
    // adding a second set.
    if (game && parent && tmpl && playerCompDict.empty()) {
        std::string own = GameModels::Inst()->playerData->uid();
        // Two rows land at -270 and 270, centred on the parent. x moves on only after a successful
        // copy, so a failed one leaves no gap.
        float x = -kRowSpacing / 2;
        for (const auto& player : game->playersData) {
            eng::GameObject* copy = eng::LayoutLoader::Copy(tmpl, &parent->GetGameObject());
            auto* row = copy ? copy->GetComponent<PlayerComp>() : nullptr;
            if (!row) continue;
            if (auto* rt = eng::RectTransform::Of(copy)) rt->anchoredPosition.x = x;
            x += kRowSpacing;
            row->SetPlayerName(player.name);
            if (auto* name = row->mPlayerName.Get())
                name->color = player.uid == own ? MatchItem::myColor : MatchItem::normalColor;
            playerCompDict[player.uid] = row;
        }
    }
    // Drops a reveal delay left from an earlier showing, which would otherwise load the question a
    // second time.
    poemRefreshTicker = 0;
}

void UIMatchPlayPanel::OnRefreshUI() {
    UpdatePoem();
}

void UIMatchPlayPanel::UpdatePoem() {
    MatchGame* game = MatchGame::Inst();
    const PoemLineRecord* record = game ? game->GetCurrentLevelId() : nullptr;
    if (!record) {
        OnLocalQuestionsOver();
        return;
    }
    levelConfigData = LevelConfigTable::Inst()->Get(record->level_id);
    poemEnd = false;
    // Without a level row the clock starts at 0, so the first time step counts as a timeout.
    poemTicker = levelConfigData ? static_cast<float>(levelConfigData->time) : 0;
    R_Poem_PoemComp->SetData(record->poem_id, record->q_sign, record->a_sign1, record->a_sign2,
                             record->a_sign3, record->a_sign4);
}

void UIMatchPlayPanel::OnLocalQuestionsOver() {
    R_Poem_PoemComp->DisableAllSelectionClick();
    // Stops the question clock; otherwise Update would report a wrong answer again and again.
    poemEnd = true;
    MatchGame* game = MatchGame::Inst();
    if (game && game->IsWaitingOtherPlayer()) {
        R_Waiting_Text->text = Utils::GetLanguage(10027);
        R_Waiting_Text->GetGameObject().SetActive(true);
    }
}

void UIMatchPlayPanel::OnAnswer(bool isRight, bool) {
    R_Poem_PoemComp->DisableAllSelectionClick();
    R_Poem_PoemComp->ShowAnswer();
    poemEnd = true;
    float limit = levelConfigData ? static_cast<float>(levelConfigData->time) : 0;
    // The time used is the limit minus what is left: 20 with 12.5 left gives 7.5. On a timeout the
    // ticker is still slightly negative here, because Update clamps it only after this call.
    if (MatchGame* game = MatchGame::Inst()) game->OnLocalPoemResult(isRight, limit - poemTicker);
    poemRefreshTicker = kRefreshSeconds;
}

void UIMatchPlayPanel::Update() {
    float dt = static_cast<float>(eng::Engine::Get().GetTime().deltaTime);
    // Must stand before the poemEnd check: poemEnd is true during the whole reveal, so behind it
    // the next question would never load.
    if (poemRefreshTicker > 0) {
        poemRefreshTicker -= dt;
        if (poemRefreshTicker <= 0) UpdatePoem();
    }
    if (poemEnd) return;
    poemTicker -= static_cast<float>(VeyAD::QuestionDeltaTime());  // waits while a video covers it
    if (poemTicker < 0) OnAnswer(false, false);
    poemTicker = std::max(poemTicker, 0.0f);
    // A level row without a positive time would divide by zero; such a bar stays empty.
    float limit = levelConfigData ? static_cast<float>(levelConfigData->time) : 0;
    R_FilledTime_Image->fillAmount = limit > 0 ? poemTicker / limit : 0;
    R_SurplusTime_Text->text = Utils::FormatLanguage(10028, poemTicker);
}

void UIMatchPlayPanel::OnEvent(int eventId, VeyEventParam*) {
    // New results only recolour the rows, while a forced sync loads the current question at once,
    // without the reveal delay.
    if (eventId == EventID::OnPoemResultDataChanged) RefreshRows();
    if (eventId == EventID::OnMatchPlayForceSync) UpdatePoem();
}

void UIMatchPlayPanel::RefreshRows() {
    MatchGame* game = MatchGame::Inst();
    if (!game) return;
    for (const auto& player : game->playersData) {
        auto it = playerCompDict.find(player.uid);
        if (it == playerCompDict.end()) continue;
        if (auto* row = it->second.Get()) row->SetData(game->GetResultArray(player.uid));
    }
}

eng::Routine UIMatchPlayPanel::DelayUpdatePoem(float wait) {
    co_await eng::WaitSeconds{wait};
    UpdatePoem();
}
