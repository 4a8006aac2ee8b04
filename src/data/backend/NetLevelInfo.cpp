/*
 * Builds a level-time record keyed by player and level: uid "u7" and level 12 give "u7_12".
 */
#include "data/backend/NetLevelInfo.h"

#include <fmt/format.h>

#include "data/backend/GameNet.h"

NetLevelInfo::NetLevelInfo(int32_t level, int32_t useseconds) : level(level), useseconds(useseconds) {
    // Set before the id, which is built from it.
    userid = GameNet::Uid();
    id = fmt::format("{0}_{1}", userid, level);
}
