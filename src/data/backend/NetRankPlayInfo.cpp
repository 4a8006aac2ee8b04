/*
 * Builds, tests and logs the rank total; the id alone decides IsNull and IsOk, so a total of 0
 * passes.
 */
#include "data/backend/NetRankPlayInfo.h"

#include "engine/core/Log.h"

NetRankPlayInfo::NetRankPlayInfo(std::string id, int32_t maxscore) : id(std::move(id)), maxscore(maxscore) {}

bool NetRankPlayInfo::IsNull() const {
    return id.empty();
}
bool NetRankPlayInfo::IsOk() const {
    return !id.empty();
}

void NetRankPlayInfo::ShowInfo() const {
    eng::Log::Info("id: {0}, maxscore: {1}", id, maxscore);
}
