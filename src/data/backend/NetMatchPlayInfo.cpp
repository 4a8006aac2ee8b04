/*
 * Builds, tests and logs the match statistics, and keeps a local copy through the save-store
 * helpers, whose false result is turned into an error log here.
 */
#include "data/backend/NetMatchPlayInfo.h"

#include "data/backend/NetLocalCopy.h"
#include "engine/core/Log.h"

NetMatchPlayInfo::NetMatchPlayInfo(std::string id, int32_t level, int32_t eloScore, int32_t totalPoemPlay,
                                   int32_t correctPoemPlay)
    : id(std::move(id)),
      level(level),
      eloscore(eloScore),
      total_poem_play(totalPoemPlay),
      correct_poem_play(correctPoemPlay) {}

bool NetMatchPlayInfo::IsNull() const {
    return id.empty();
}
// Looks at the id alone, so a record with all statistics at 0 passes.
bool NetMatchPlayInfo::IsOk() const {
    return !id.empty();
}

void NetMatchPlayInfo::ShowInfo() const {
    eng::Log::Info("id: {0}, level: {1}, eloscore: {2}, total_poem_play: {3}, correct_poem_play: {4}", id,
                   level, eloscore, total_poem_play, correct_poem_play);
}

// After a failure the record keeps its earlier values, because the helper reads into a copy and
// moves it over only once that succeeded.
bool NetMatchPlayInfo::LoadFromLocal() {
    if (LoadLocalCopy(kLocalKey, *this)) return true;
    eng::Log::Error("NetMatchPlayInfo Load Failed!");
    return false;
}

void NetMatchPlayInfo::SaveToLocal() const {
    if (!SaveLocalCopy(kLocalKey, *this)) eng::Log::Error("NetMatchPlayInfo Save Failed!");
}
