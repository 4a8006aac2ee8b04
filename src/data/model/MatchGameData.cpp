/*
 * Keeps the player's match totals and moves them between memory, the local record and the back
 * end. A finished game replaces level and rating but adds to the two question counts, while
 * loading and restoring overwrite all four numbers.
 */
#include "data/model/MatchGameData.h"

#include "data/backend/GameNet.h"
#include "data/model/GameModels.h"

float MatchGameData::GetCorrectRate() const {
    if (totalPoemPlay == 0) return 0.0f;
    // The casts come before the division, which in integers would drop the fraction: 7 right of 8
    // gives 87.5.
    return static_cast<float>(correctPoemPlay) / static_cast<float>(totalPoemPlay) * 100.0f;
}

void MatchGameData::OnReceiveGameEnd(int new_level, int new_elo_score, int add_play_num,
                                     int add_correct_play_num) {
    level = new_level;
    eloScore = new_elo_score;
    totalPoemPlay += add_play_num;
    correctPoemPlay += add_correct_play_num;
    NetMatchPlayInfo info(GameModels::Inst()->playerData->uid(), level, eloScore, totalPoemPlay,
                          correctPoemPlay);
    GameNet::Inst()->PutMatchPlayInfo(std::move(info)).Observe();
    SaveToLocal();
}

void MatchGameData::SaveToLocal() const {
    NetMatchPlayInfo info(GameModels::Inst()->playerData->uid(), level, eloScore, totalPoemPlay,
                          correctPoemPlay);
    info.SaveToLocal();
}

void MatchGameData::LoadFromLocal() {
    NetMatchPlayInfo info;
    // A failed load leaves the current numbers as they are.
    if (!info.LoadFromLocal()) return;
    level = info.level;
    eloScore = info.eloscore;
    totalPoemPlay = info.total_poem_play;
    correctPoemPlay = info.correct_poem_play;
}

void MatchGameData::RestoreFromServer(const std::optional<NetMatchPlayInfo>& info) {
    // A missing or rejected record changes neither memory nor the local copy.
    if (!info || !info->IsOk()) return;
    level = info->level;
    eloScore = info->eloscore;
    totalPoemPlay = info->total_poem_play;
    correctPoemPlay = info->correct_poem_play;
    SaveToLocal();
}
