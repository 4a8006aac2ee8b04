/*
 * Accepts TCP connections, counts them against a cap and runs one Session for each accepted one. A
 * session loops through read, dispatch and reply until the client or an error ends it, or it gives
 * its stream to an upgrade handler. The count is shared through ConnectionSlot objects that move
 * with the connection, so a place is returned exactly once. Accepting is a second loop with one
 * accept outstanding; after a failure a timer restarts it. Sessions keep themselves alive through
 * the shared pointers in their pending callbacks, but hold the server by plain reference, so it
 * must outlive them.
 */
#include "server/HttpServer.h"

#include <sys/resource.h>

#include <algorithm>
#include <optional>
#include <string>

#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "engine/core/Log.h"

namespace poemserver {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Verbs without a case of their own, such as HEAD or OPTIONS, become Other, leaving the router to
// decide the answer.
Method ToMethod(http::verb verb) {
    switch (verb) {
        case http::verb::get:
            return Method::Get;
        case http::verb::put:
            return Method::Put;
        case http::verb::post:
            return Method::Post;
        case http::verb::delete_:
            return Method::Delete;
        default:
            return Method::Other;
    }
}

/// One connection: read a request, answer it, again while the client keeps the connection.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, const HttpServer& server, HttpServer::ConnectionSlot slot)
        : stream_(std::move(socket)),
          timer_(stream_.get_executor()),
          server_(server),
          slot_(std::move(slot)) {}

    // Separate from the constructor because Read calls shared_from_this, which works only once a
    // shared_ptr owns the session.
    void Start() { Read(); }

private:
    void Read() {
        // A Beast parser handles one message only, so each request gets a new one. buffer_ stays,
        // since it may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.GetLimits().maxHeaderBytes));
        parser_->body_limit(server_.GetLimits().discardBodyBytes);
        // The request's own timer rather than the stream's: the stream's closes the socket, and a request
        // that came only in part is still answered.
        stream_.expires_never();
        timedOut_ = false;
        timer_.expires_after(server_.GetLimits().idleTimeout);
        // Cancelling a timer does not recall a callback that is already queued. The serial makes
        // such a late callback miss, so it can't abort the read of a following request.
        timer_.async_wait([self = shared_from_this(), serial = ++readSerial_](beast::error_code ec) {
            if (!ec && serial == self->readSerial_) self->OnTimeout();
        });
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    // Cancels the socket's pending read without closing it; the read then completes with an error
    // in OnRead, where the socket can still carry a 408.
    void OnTimeout() {
        timedOut_ = true;
        beast::error_code ignored;
        stream_.socket().cancel(ignored);
    }

    void OnRead(beast::error_code ec) {
        ++readSerial_;
        timer_.cancel();
        // Tested before the general errors, because a timed-out read arrives as operation_aborted
        // and would otherwise just be closed. Half a header yields a 408; a connection that sent
        // nothing falls through to Shutdown.
        if (ec && timedOut_ && (buffer_.size() > 0 || parser_->got_some())) {
            // The request's own version may never have been parsed, so these error replies use 11,
            // Beast's number for HTTP/1.1.
            Reply(ServerReply::Error(408, "request not complete in time"), false, 11);
            return;
        }
        if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
            ec == asio::error::operation_aborted || ec == asio::error::connection_reset ||
            ec == asio::error::eof) {
            Shutdown();
            return;
        }
        if (ec == http::error::body_limit) {
            Reply(ServerReply::Error(413, "request body too large"), false, 11);
            return;
        }
        if (ec) {
            // Anything the parser refuses (bad method, target, header, framing) is the client's fault.
            Reply(ServerReply::Error(400, "malformed request: " + ec.message()), false, 11);
            return;
        }
        HttpServer::Request request = parser_->release();
        if (beast::websocket::is_upgrade(request)) {
            auto target = request.target();
            std::string path(target.data(), target.size());
            path = path.substr(0, path.find('?'));
            // The stream and slot leave the session here, and with no further callback pending the
            // session ends. Its moved-from slot is empty, so the place stays taken by the handler.
            // An upgrade on an unregistered path goes on as an ordinary request.
            if (const auto* handler = server_.FindUpgradeHandler(path)) {
                (*handler)(std::move(stream_), std::move(request), std::move(slot_));
                return;
            }
        }
        // Both values are read before the request is moved into Respond.
        bool keepAlive = request.keep_alive();
        unsigned version = request.version();
        Reply(server_.Respond(std::move(request)), keepAlive, version);
    }

    void Reply(ServerReply reply, bool keepAlive, unsigned version) {
        // async_write only refers to the message, so the callback holds this shared pointer to
        // keep it alive until the write ends.
        auto response = std::make_shared<http::response<http::string_body>>();
        response->version(version);
        response->result(reply.status);
        response->set(http::field::server, "poemserver");
        response->set(http::field::content_type, reply.contentType);
        response->keep_alive(keepAlive);
        response->body() = std::move(reply.body);
        // Sets Content-Length from the body, so it must follow the body assignment.
        response->prepare_payload();
        // Here the stream's own timer fits: a peer that does not read its reply gets the socket
        // closed. Read switches it off again.
        stream_.expires_after(server_.GetLimits().idleTimeout);
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response, keepAlive](beast::error_code ec, size_t) {
                              if (ec || !keepAlive) {
                                  self->Shutdown();
                                  return;
                              }
                              self->Read();
                          });
    }

    void Shutdown() {
        // The place is free before the peer can see the close: a connection it makes next is counted
        // without this one.
        slot_ = HttpServer::ConnectionSlot();
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    asio::steady_timer timer_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    const HttpServer& server_;
    HttpServer::ConnectionSlot slot_;
    uint64_t readSerial_ = 0;  // tells a timer of an earlier read from the current one
    bool timedOut_ = false;
};

// Delays between retries of a failing accept (out of descriptors, say): short at first, then at most this.
constexpr std::chrono::milliseconds kFirstRetryDelay{10};
// With doubling the waits run 10, 20, 40, 80, 160, 320 and then 500 ms.
constexpr std::chrono::milliseconds kMaxRetryDelay{500};

}  // namespace

HttpServer::ConnectionSlot::ConnectionSlot(std::shared_ptr<std::atomic<size_t>> count)
    : count_(std::move(count)) {
    ++*count_;
}

// A default or moved-from slot has a null count and gives nothing back, which keeps a moved place
// from being freed twice.
HttpServer::ConnectionSlot::~ConnectionSlot() {
    if (count_) --*count_;
}

// Frees the place held so far before taking the other's. Assigning an empty slot is therefore the
// way to release early, as Session::Shutdown does.
HttpServer::ConnectionSlot& HttpServer::ConnectionSlot::operator=(ConnectionSlot&& other) noexcept {
    if (this != &other) {
        if (count_) --*count_;
        count_ = std::move(other.count_);
    }
    return *this;
}

size_t HttpServer::MaxConnectionsForDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024 - kReservedDescriptors;
    constexpr rlim_t kCeiling = 1 << 20;  // an unlimited soft limit still gets a finite cap
    size_t soft =
        static_cast<size_t>(limit.rlim_cur == RLIM_INFINITY ? kCeiling : std::min(limit.rlim_cur, kCeiling));
    // A soft limit of 1024 gives 992 connections, while 64 is not above twice the reserve and
    // gives 32. The maximum below keeps a limit of 1 from yielding 0.
    size_t cap = soft > 2 * kReservedDescriptors ? soft - kReservedDescriptors : soft / 2;
    return std::max<size_t>(cap, 1);
}

HttpServer::HttpServer(asio::io_context& io, const Router& router, Limits limits)
    : io_(io), router_(router), limits_(limits), acceptor_(io), retryTimer_(io) {
    const size_t allowed = MaxConnectionsForDescriptorLimit();
    if (limits_.maxConnections == 0) {
        limits_.maxConnections = allowed;
    } else if (limits_.maxConnections > allowed) {
        // The configured cap is kept, not lowered; beyond the descriptor limit, accepts fail and
        // go through OnAcceptFailed.
        eng::Log::Warning("poemserver: a cap of {0} connections is above the {1} the open-file limit allows",
                          limits_.maxConnections, allowed);
    }
}

HttpServer::~HttpServer() {
    Close();
}

// A bad address or a failing open, bind or listen throws. The accept queued here runs once the
// io_context does.
unsigned short HttpServer::Listen(const std::string& host, unsigned short port) {
    tcp::endpoint endpoint(asio::ip::make_address(host), port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    Accept();
    // Asked from the socket, since with port 0 the system chose the number.
    return acceptor_.local_endpoint().port();
}

// May be called repeatedly, and the destructor calls it too. Cancelling the retry timer keeps a
// waiting retry from accepting again.
void HttpServer::Close() {
    beast::error_code ignored;
    if (acceptor_.is_open()) acceptor_.close(ignored);
    retryTimer_.cancel();
}

void HttpServer::SetUpgradeHandler(const std::string& path, UpgradeHandler handler) {
    upgrades_[path] = std::move(handler);
}

const HttpServer::UpgradeHandler* HttpServer::FindUpgradeHandler(const std::string& path) const {
    auto it = upgrades_.find(path);
    return it == upgrades_.end() ? nullptr : &it->second;
}

ServerReply HttpServer::Respond(Request request) const {
    // The parser lets bodies through up to discardBodyBytes, so one between the two limits is read
    // whole and the connection can stay usable after this 413. Beyond the larger limit OnRead
    // answers and closes.
    if (request.body().size() > limits_.maxBodyBytes)
        return ServerReply::Error(413, "request body too large");
    // The target view points into the request's header storage, so moving the body out does not
    // disturb it.
    auto target = request.target();
    return router_.Dispatch(ToMethod(request.method()), std::string_view(target.data(), target.size()),
                            std::move(request.body()));
}

void HttpServer::RateLimitedWarning::Note(std::string_view what) {
    ++unreported;
    auto now = std::chrono::steady_clock::now();
    // Calls within a second of the last report are only counted; the next call after that reports
    // them together with itself.
    if (now - lastLog < std::chrono::seconds(1)) return;
    eng::Log::Warning("{0} ({1} times since the last report)", std::string(what), unreported);
    lastLog = now;
    unreported = 0;
}

void HttpServer::Accept() {
    acceptor_.async_accept(io_, [this](beast::error_code ec, tcp::socket socket) {
        // Ends the loop: nothing rearms the accept once the acceptor is closed.
        if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
        if (ec) {
            OnAcceptFailed(ec);
            return;
        }
        if (failedSinceAccept_ > 0) {
            eng::Log::Info("poemserver: accepting again after {0} failed accepts", failedSinceAccept_);
            failedSinceAccept_ = 0;
        }
        retryDelay_ = std::chrono::milliseconds(0);
        // The slot is taken as the session is made, so the next accept already sees this
        // connection in the count.
        if (*openConnections_ >= limits_.maxConnections)
            Refuse(std::move(socket));
        else
            std::make_shared<Session>(std::move(socket), *this, ConnectionSlot(openConnections_))->Start();
        Accept();
    });
}

void HttpServer::OnAcceptFailed(const boost::system::error_code& ec) {
    // Out of descriptors the same connection fails again at once: wait for some to close instead of
    // spinning, and say so once a second rather than on every try.
    ++failedSinceAccept_;
    acceptFailures_.Note("poemserver: accept failed: " + ec.message());
    // Zero means the previous accept succeeded, so a new run of failures starts from the short
    // delay.
    retryDelay_ = retryDelay_.count() == 0 ? kFirstRetryDelay : std::min(retryDelay_ * 2, kMaxRetryDelay);
    retryTimer_.expires_after(retryDelay_);
    retryTimer_.async_wait([this](const boost::system::error_code& wait) {
        if (!wait && acceptor_.is_open()) Accept();
    });
}

// Takes no slot, so a refused connection never raises the count.
void HttpServer::Refuse(tcp::socket socket) {
    refusals_.Note("poemserver: connection refused: " + std::to_string(limits_.maxConnections) +
                   " connections are open");
    static constexpr std::string_view kBusy =
        "HTTP/1.1 503 Service Unavailable\r\nServer: poemserver\r\nContent-Type: application/json\r\n"
        "Content-Length: 32\r\nConnection: close\r\n\r\n{\"error\":\"too many connections\"}";
    beast::error_code ignored;
    // Non-blocking, so a peer that does not read can't stall the accept loop. The single write is
    // best effort and its errors are ignored.
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(kBusy.data(), kBusy.size()), ignored);
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

}  // namespace poemserver
