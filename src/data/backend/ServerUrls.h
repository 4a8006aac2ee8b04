#pragma once
#include <string>

/// The two server addresses that start-up learns from the server information; the REST and match clients
/// read them here, and `BaseGame` names them as `RankServerUrl` and `MatchServerUrl`.
struct ServerUrls {
    /// Base address of the rank service (empty until start-up sets it).
    static inline std::string Rank;
    /// WebSocket address of the match server (empty until start-up sets it).
    static inline std::string Match;
};
