/*
 * Keeps the running rank total in memory, in the local save and on two services. A finished game
 * updates the fields, starts the upload without waiting for it and saves locally; the position
 * arrives later through an event.
 */
#include "data/model/RankGameData.h"

#include "data/backend/GameNet.h"
#include "data/model/GameModels.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveStore.h"
#include "framework/core/NetDataModels.h"
#include "framework/core/VeyEventManager.h"

void RankGameData::SaveToLocal() const {
    RankGameLocalData local{GameModels::Inst()->playerData->uid(), maxScore, lastGameStatus};
    if (!eng::SaveStore::Default().Save("NetRankPlayInfo", local, NetDataModels::saveSetting()))
        eng::Log::Error("NetRankPlayInfo Save Failed!");
}

void RankGameData::LoadFromLocal() {
    // Reads into a separate record, so a failed load leaves the current fields alone.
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

void RankGameData::OnGameEnd(int playScore, bool isRight) {
    maxScore += playScore;
    // Cleared before the upload starts, so that a reply's position cannot be overwritten by -1.
    realTimeRank = -1;
    lastGameStatus = isRight ? 0 : 1;
    UploadRankEndInfo().Observe();
    SaveToLocal();
}

// Uses the object's fields again after the wait, so the object must outlive the upload.
eng::Task<void> RankGameData::UploadRankEndInfo() {
    NetRankPlayEndReqInfo req;
    req.id = GameModels::Inst()->playerData->uid_name();
    req.max_score = maxScore;
    auto reply = co_await GameNet::Inst()->PostRankPlayEndInfo(std::move(req));
    if (reply) {
        // The service counts from 0, so a my_rank of 0 is shown as position 1.
        realTimeRank = reply->my_rank + 1;
        VeyEventManager::Inst()->SendEvent(EventID::OnRankPlayGameEndDataReceived);
    }
    // Runs with or without a reply from the rank service, so a failure there does not keep the
    // total from the back end.
    GameNet::Inst()
        ->PutRankPlayInfo(NetRankPlayInfo(GameModels::Inst()->playerData->uid(), maxScore))
        .Observe();
}
