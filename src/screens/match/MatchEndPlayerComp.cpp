/*
 * Writes one player's match result into a row, skipping any part that is not bound; the name and
 * marks are passed on to the PlayerComp inside the row.
 */
#include "screens/match/MatchEndPlayerComp.h"

#include "data/model/GameModels.h"
#include "data/model/PlayerData.h"
#include "screens/leaderboard/MatchItem.h"

void MatchEndPlayerComp::SetData(const MatchGamePlayerScore& info) {
    if (auto* row = baseInfo.Get()) {
        row->SetPlayerName(info.name);
        // The results are copied into a vector of int because that is what PlayerComp takes.
        row->SetData(std::vector<int>(info.result.begin(), info.result.end()));
        // Comparing uids picks out the local player's name by colour.
        if (auto* name = row->mPlayerName.Get())
            name->color = info.uid == GameModels::Inst()->playerData->uid() ? MatchItem::myColor
                                                                            : MatchItem::normalColor;
    }
    if (auto* score = scoreText.Get()) score->text = "+" + std::to_string(info.gameScore);
    if (auto* level = levelText.Get()) level->text = std::to_string(info.level);
}

void MatchEndPlayerComp::SetWonOrLose(bool isWon) {
    if (auto* mark = winMonster.Get()) mark->SetActive(isWon);
}
