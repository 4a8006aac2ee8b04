#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/websocket/stream.hpp>

/// A loopback WebSocket server for tests: every connection is accepted, upgraded and then handed to the
/// test's script on a thread of its own. Destroying the server cuts every connection and joins.
class ScriptedWebSocketServer {
public:
    using Stream = boost::beast::websocket::stream<boost::asio::ip::tcp::socket>;
    /// Runs after the upgrade; returning ends the connection (closing the socket).
    using Script = std::function<void(Stream& ws)>;

    explicit ScriptedWebSocketServer(Script script);
    ~ScriptedWebSocketServer();
    ScriptedWebSocketServer(const ScriptedWebSocketServer&) = delete;
    ScriptedWebSocketServer& operator=(const ScriptedWebSocketServer&) = delete;

    /// "ws://127.0.0.1:port" followed by the path.
    std::string Url(const std::string& path = "/") const;
    unsigned short Port() const { return port_; }
    /// TCP connections accepted so far.
    int Connections() const { return connections_.load(); }

    /// Echoes every message back as it came (binary or text) until the peer closes.
    static void Echo(Stream& ws);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    unsigned short port_ = 0;
    std::atomic<int> connections_{0};
};
