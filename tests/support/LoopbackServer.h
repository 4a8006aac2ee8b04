#pragma once
#include <atomic>
#include <functional>
#include <memory>

#include <boost/asio/ip/tcp.hpp>

/// A TCP listener on 127.0.0.1 and an ephemeral port for the tests' scripted servers: every accepted
/// connection runs the handler on a thread of its own. Destroying it shuts every connection down (a
/// handler blocked in a read or write then fails) and joins every thread.
class LoopbackServer {
public:
    using Handler = std::function<void(boost::asio::ip::tcp::socket& socket)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    unsigned short Port() const { return port_; }
    /// TCP connections accepted so far.
    int Connections() const { return connections_.load(); }
    /// True once the server is being destroyed (handlers that wait should give up).
    bool Stopping() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    unsigned short port_ = 0;
    std::atomic<int> connections_{0};
};
