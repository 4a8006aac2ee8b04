#pragma once
#include "engine/core/Task.h"

/// Loads the nine configuration tables at start-up.
class GameConfigTables {
public:
    GameConfigTables() = delete;
    /// Loads the tables one after another in their fixed order; the first failure ends it, and the
    /// tables after the failing one are neither made nor loaded.
    static eng::Task<void> InitTables();
};
