#include "data/model/RankGameData.h"

#include "data/model/GameModels.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveStore.h"
#include "framework/core/NetDataModels.h"

void RankGameData::SaveToLocal() const {
    RankGameLocalData local{GameModels::Inst()->playerData->uid(), maxScore, lastGameStatus};
    if (!eng::SaveStore::Default().Save("NetRankPlayInfo", local, NetDataModels::saveSetting()))
        eng::Log::Error("NetRankPlayInfo Save Failed!");
}

void RankGameData::LoadFromLocal() {
    RankGameLocalData local;
    if (!eng::SaveStore::Default().LoadInto("NetRankPlayInfo", local, NetDataModels::saveSetting())) {
        eng::Log::Error("NetRankPlayInfo Load Failed!");
        return;
    }
    maxScore = local.maxscore;
    lastGameStatus = local.lastGameStatus;
}

void RankGameData::RestoreFromServer(const std::optional<NetRankPlayInfo>& info) {
    if (!info || !info->IsOk()) return;
    maxScore = info->maxscore;
    SaveToLocal();
}
