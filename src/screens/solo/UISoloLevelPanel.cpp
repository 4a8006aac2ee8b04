/*
 * Fills a recycling list with one cell per configured level and starts the level whose cell is
 * pressed. Opening the panel, or a change of the solo data, reads the next playable level, scrolls
 * to the last unlocked one and has the cells filled through OnFillItem. List indexes start at 0
 * and level ids at 1, and both conversions between them are made here.
 */
#include "screens/solo/UISoloLevelPanel.h"

#include "data/config/LevelConfigTable.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "engine/core/Log.h"
#include "framework/core/EventID.h"
#include "framework/services/AudioController.h"
#include "game/SoloGame.h"
#include "screens/solo/PoemLevelItem.h"

namespace {

SoloGameData& Record() {
    return *GameModels::Inst()->gamesData->soloGameData;
}

void PlaySound(EnAudioType type) {
    if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(type);
}

std::string PoemInfo(const std::shared_ptr<const Poem>& poem) {
    // A missing poem gives an empty text; a missing title or author leaves only its own side of
    // the dash empty.
    return poem ? eng::Log::Format("{0} - {1}", poem->title.value_or(""), poem->author.value_or(""))
                : std::string();
}

}  // namespace

void UISoloLevelPanel::OnAfterInitCompos() {
    R_Back_Button->onClick.AddListener([this] {
        CloseSelf();
        PlaySound(ClickBack);
    });
    R_Play_CommonButton->onClick.AddListener([] {
        SoloGame::ContinueGame();
        PlaySound(Click);
    });
    RegisterEvent(EventID::OnSoloLevelDataChanged);
}

void UISoloLevelPanel::OnStart() {
    R_LevelList_VeyInfiniteScroll->OnFill = [this](int index, eng::GameObject* cell) {
        OnFillItem(index, cell);
    };
}

void UISoloLevelPanel::OnOpen() {
    // OnFillItem hands this value to each cell, so it is set before the list gets its data.
    nextLevelId = Record().GetNextPlayLevel();
    R_LevelList_VeyInfiniteScroll->InitData(static_cast<int>(LevelConfigTable::Inst()->LevelIdList.size()),
                                            true);
    ScrollToLastUnlock();
}

void UISoloLevelPanel::OnEvent(int eventId, VeyEventParam*) {
    if (eventId != EventID::OnSoloLevelDataChanged) return;
    ScrollToLastUnlock();
    nextLevelId = Record().GetNextPlayLevel();
    R_LevelList_VeyInfiniteScroll->Refresh(true);
}

void UISoloLevelPanel::ScrollToLastUnlock() {
    // Level id to list index: last unlocked level 8 scrolls to index 7.
    R_LevelList_VeyInfiniteScroll->ScrollToIndex(Record().GetLastUnlockLevel() - 1);
}

void UISoloLevelPanel::OnFillItem(int index, eng::GameObject* cell) {
    auto* item = cell ? cell->GetComponent<PoemLevelItem>() : nullptr;
    if (!item) return;
    // The ids are taken to run from 1 without gaps: index 7 is level 8, and being odd it stands on
    // the left.
    int id = index + 1;
    const SoloLevel* cleared = Record().GetLevel(id);
    bool isLock = Record().IsLock(id);
    std::string poemInfo, timeInfo;
    // A cleared level shows the poem and time of its record; any other takes its poem from the
    // level table and leaves the time empty.
    if (cleared) {
        poemInfo = PoemInfo(cleared->GetPoem());
        timeInfo = Utils::FormatLanguage(kTimeText, cleared->duration);
    } else if (auto level = LevelConfigTable::Inst()->Get(id)) {
        poemInfo = PoemInfo(level->poem());
    }
    EnLevelItemStyle style = index % 2 == 0 ? EnLevelItemStyle::Right : EnLevelItemStyle::Left;
    item->SetData(
        id, isLock, poemInfo, timeInfo, style, id == LevelConfigTable::Inst()->MaxLevelId(),
        [this](int levelId) { OnClickLevel(levelId); }, nextLevelId);
}

void UISoloLevelPanel::OnClickLevel(int levelId) {
    SoloGame::ToSpecificLevel(levelId);
}
