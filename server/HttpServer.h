#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include "server/Router.h"

namespace poemserver {

/// HTTP/1.1 front of the stand-in services (Boost.Beast): accepts connections, reads requests within
/// the limits, hands them to the router and writes the replies. A WebSocket upgrade on a registered
/// path is handed over with its stream (the match server plugs in there).
class HttpServer {
public:
    /// Bounds of what one connection may send.
    struct Limits {
        size_t maxBodyBytes = 64 * 1024;  ///< larger bodies answer 413 and change nothing
        size_t maxHeaderBytes = 16 * 1024;
        size_t discardBodyBytes = 1 << 20;  ///< beyond this the connection is dropped unread
        /// Time for a whole request, from the connection's opening or its last reply: past it the
        /// connection is closed, after a 408 when part of a request came. A reply the peer does not read
        /// within it is dropped.
        std::chrono::milliseconds idleTimeout{std::chrono::seconds(30)};
        /// Open connections at most, WebSocket ones included; the surplus is answered 503 and closed at
        /// once. 0: what the open-file limit leaves after the descriptors of the store and the log.
        size_t maxConnections = 0;
    };
    using Request = boost::beast::http::request<boost::beast::http::string_body>;

    /// One open connection's place in the count; the place is free again when the slot is destroyed.
    class ConnectionSlot {
    public:
        ConnectionSlot() = default;
        /// Takes a place in count.
        explicit ConnectionSlot(std::shared_ptr<std::atomic<size_t>> count);
        ~ConnectionSlot();
        ConnectionSlot(ConnectionSlot&& other) noexcept = default;
        ConnectionSlot& operator=(ConnectionSlot&& other) noexcept;
        ConnectionSlot(const ConnectionSlot&) = delete;
        ConnectionSlot& operator=(const ConnectionSlot&) = delete;

    private:
        std::shared_ptr<std::atomic<size_t>> count_;
    };

    /// Takes over a connection whose request asks for a WebSocket upgrade; it keeps the slot for as long
    /// as the connection is open, so the connection still counts against the cap.
    using UpgradeHandler =
        std::function<void(boost::beast::tcp_stream stream, Request request, ConnectionSlot slot)>;

    /// Descriptors kept apart from connections: the standard streams and the log, the store's files,
    /// the acceptor and the event loop, and one to answer a surplus connection with 503.
    static constexpr size_t kReservedDescriptors = 32;
    /// The connection cap the open-file limit allows: the soft limit less kReservedDescriptors (half
    /// the limit when it is that small).
    static size_t MaxConnectionsForDescriptorLimit();

    HttpServer(boost::asio::io_context& io, const Router& router, Limits limits);
    ~HttpServer();

    /// Binds and starts accepting; port 0 picks a free one. Returns the bound port.
    unsigned short Listen(const std::string& host, unsigned short port);
    /// Stops accepting (open connections finish their exchange).
    void Close();
    /// Hands WebSocket upgrades on this path to the handler.
    void SetUpgradeHandler(const std::string& path, UpgradeHandler handler);

    const Router& GetRouter() const { return router_; }
    const Limits& GetLimits() const { return limits_; }
    const UpgradeHandler* FindUpgradeHandler(const std::string& path) const;
    /// The reply to one whole request read within the header limits (body limit, then the router).
    ServerReply Respond(Request request) const;

    /// Connections open now, WebSocket ones included.
    size_t OpenConnections() const { return *openConnections_; }

private:
    /// Counts failures of one kind and logs them at most once a second, with how many there were.
    struct RateLimitedWarning {
        std::chrono::steady_clock::time_point lastLog{};
        size_t unreported = 0;
        void Note(std::string_view what);
    };

    void Accept();
    void OnAcceptFailed(const boost::system::error_code& ec);
    void Refuse(boost::asio::ip::tcp::socket socket);

    boost::asio::io_context& io_;
    const Router& router_;
    Limits limits_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer retryTimer_;
    std::chrono::milliseconds retryDelay_{0};
    std::shared_ptr<std::atomic<size_t>> openConnections_ = std::make_shared<std::atomic<size_t>>(0);
    RateLimitedWarning acceptFailures_, refusals_;
    size_t failedSinceAccept_ = 0;
    std::map<std::string, UpgradeHandler> upgrades_;
};

}  // namespace poemserver
