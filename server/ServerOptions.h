#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "server/MatchService.h"

namespace poemserver {

/// How the stand-in is started.
struct ServerOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 0;          ///< 0: a free port, printed at start
    std::string dbPath = ":memory:";  ///< SQLite file; ":memory:" keeps nothing after exit
    std::string rankServerUrl;        ///< empty: this server's own address
    std::string matchServerUrl;       ///< empty: ws:// of this server's "/match" path
#ifdef POEM_SERVER_CONTENT_DIR
    std::string contentDir = POEM_SERVER_CONTENT_DIR;  ///< built tables the match server deals from
#else
    std::string contentDir;  ///< built tables the match server deals from; empty: no match server
#endif
    MatchSettings match;    ///< pairing, robots and timing of the match server
    std::string assetsDir;  ///< folder of remote assets served under /assets (empty: none)
    /// Open connections at most (WebSocket ones included); more are refused at once. 0: what the
    /// open-file limit allows.
    size_t maxConnections = 0;

    /// Parses --port N, --db PATH, --host ADDR, --content DIR, --assets-dir DIR, --max-connections N; on a
    /// bad argument returns nothing and sets error.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

}  // namespace poemserver
