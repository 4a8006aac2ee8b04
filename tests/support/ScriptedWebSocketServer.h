#pragma once
#include <functional>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "support/LoopbackServer.h"

/// A loopback WebSocket server for tests: every connection is accepted, upgraded and then handed to the
/// test's script on a thread of its own. Destroying the server cuts every connection and joins.
class ScriptedWebSocketServer {
public:
    using Stream = boost::beast::websocket::stream<boost::asio::ip::tcp::socket&>;
    /// Runs after the upgrade; returning ends the connection (closing the socket).
    using Script = std::function<void(Stream& ws)>;

    explicit ScriptedWebSocketServer(Script script);

    /// "ws://127.0.0.1:port" followed by the path.
    std::string Url(const std::string& path = "/") const;
    unsigned short Port() const { return server_.Port(); }
    /// TCP connections accepted so far.
    int Connections() const { return server_.Connections(); }

    /// Echoes every message back as it came (binary or text) until the peer closes.
    static void Echo(Stream& ws);

private:
    Script script_;
    LoopbackServer server_;  // last: its threads end before the script goes
};
