#pragma once
#include "engine/core/Task.h"
#include "framework/core/VeySingleton.h"

/// Placeholder of a connection to a game server; nothing calls it.
class GameConnector : public VeySingleton<GameConnector> {
public:
    /// Does nothing and completes at once.
    eng::Task<void> FetchServer() { co_return; }
};
