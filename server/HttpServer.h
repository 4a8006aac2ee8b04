#pragma once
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
        std::chrono::seconds idleTimeout{30};
        /// Open HTTP connections at most (below the usual 1,024 open files); the surplus is answered 503 and
        /// closed at once. Connections handed to a WebSocket service no longer count.
        size_t maxConnections = 900;
    };
    using Request = boost::beast::http::request<boost::beast::http::string_body>;
    /// Takes over a connection whose request asks for a WebSocket upgrade.
    using UpgradeHandler = std::function<void(boost::beast::tcp_stream stream, Request request)>;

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

    /// HTTP connections open now.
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
    std::shared_ptr<size_t> openConnections_ = std::make_shared<size_t>(0);
    RateLimitedWarning acceptFailures_, refusals_;
    size_t failedSinceAccept_ = 0;
    std::map<std::string, UpgradeHandler> upgrades_;
};

}  // namespace poemserver
