#include "data/backend/NetMatchPlayInfo.h"

#include "engine/core/Log.h"
#include "engine/platform/SaveStore.h"
#include "framework/core/NetDataModels.h"

NetMatchPlayInfo::NetMatchPlayInfo(std::string id, int32_t level, int32_t eloScore, int32_t totalPoemPlay,
                                   int32_t correctPoemPlay)
    : id(std::move(id)),
      level(level),
      eloscore(eloScore),
      total_poem_play(totalPoemPlay),
      correct_poem_play(correctPoemPlay) {}

bool NetMatchPlayInfo::IsNull() const { return id.empty(); }
bool NetMatchPlayInfo::IsOk() const { return !id.empty(); }

void NetMatchPlayInfo::ShowInfo() const {
    eng::Log::Info("id: {0}, level: {1}, eloscore: {2}, total_poem_play: {3}, correct_poem_play: {4}", id, level,
                   eloscore, total_poem_play, correct_poem_play);
}

bool NetMatchPlayInfo::LoadFromLocal() {
    try {
        // Stored fields replace this record's, the others keep their values; a value that does not fit
        // the record changes nothing.
        if (auto json = eng::SaveStore::Default().LoadJson(kLocalKey, NetDataModels::saveSetting())) {
            auto loaded = *this;
            from_json(*json, loaded);
            *this = std::move(loaded);
            return true;
        }
    } catch (const std::exception&) {
    }
    eng::Log::Error("NetMatchPlayInfo Load Failed!");
    return false;
}

void NetMatchPlayInfo::SaveToLocal() const {
    try {
        if (eng::SaveStore::Default().Save(kLocalKey, *this, NetDataModels::saveSetting())) return;
    } catch (const std::exception&) {
    }
    eng::Log::Error("NetMatchPlayInfo Save Failed!");
}
