/*
 * Accepts TCP connections and runs each as a Session that reads a request, has the server answer
 * it through the router, and reads again while the connection is kept. Upgrade requests with a
 * registered path leave this loop: their handler takes over the stream. Accept re-arms itself
 * after each connection, or through a timer after a failure. The count of open connections is
 * shared with the sessions and decides whether a new one is served or refused with a 503.
 */
#include "server/HttpServer.h"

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
    // The count goes up here and down in the destructor, so a connection counts for as long as
    // something holds its Session. Sharing ownership of the counter keeps it valid for sessions
    // that end after the server object.
    Session(tcp::socket socket, const HttpServer& server, std::shared_ptr<size_t> openConnections)
        : stream_(std::move(socket)), server_(server), openConnections_(std::move(openConnections)) {
        ++*openConnections_;
    }
    ~Session() { --*openConnections_; }

    void Start() { Read(); }

private:
    void Read() {
        // A parser handles one message, so each request gets a new one. buffer_ is kept, as it may
        // already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.GetLimits().maxHeaderBytes));
        // This is the outer of two body limits. A body above it ends the read and the connection;
        // one within it but above maxBodyBytes is read in full and refused in Respond, so the
        // connection can go on.
        parser_->body_limit(server_.GetLimits().discardBodyBytes);
        stream_.expires_after(server_.GetLimits().idleTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        // The client has left, gone idle or been cut off, so there is nobody to answer.
        if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
            ec == asio::error::operation_aborted || ec == asio::error::connection_reset ||
            ec == asio::error::eof) {
            Shutdown();
            return;
        }
        if (ec == http::error::body_limit) {
            // The rest of the body is still unread and would be taken for the next request, so the
            // connection cannot be kept. 11 is how Beast writes HTTP/1.1.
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
            // Handlers are registered without a query: "/a?x=1" is looked up as "/a". Without a
            // '?', find gives npos and the whole path stays.
            path = path.substr(0, path.find('?'));
            if (const auto* handler = server_.FindUpgradeHandler(path)) {
                // Lifts the idle timeout before the stream is handed over. After the return no
                // pending operation holds this Session, so it is destroyed and its count released.
                // An upgrade request without a handler falls through and is answered like any
                // other.
                stream_.expires_never();
                (*handler)(std::move(stream_), std::move(request));
                return;
            }
        }
        // Both values must be read before the request is moved into Respond.
        bool keepAlive = request.keep_alive();
        unsigned version = request.version();
        Reply(server_.Respond(std::move(request)), keepAlive, version);
    }

    void Reply(ServerReply reply, bool keepAlive, unsigned version) {
        // async_write keeps only a reference to the response, so the completion handler shares
        // ownership until the write is done.
        auto response = std::make_shared<http::response<http::string_body>>();
        response->version(version);
        response->result(reply.status);
        response->set(http::field::server, "poemserver");
        response->set(http::field::content_type, reply.contentType);
        response->keep_alive(keepAlive);
        response->body() = std::move(reply.body);
        // Sets Content-Length from the body, so it has to follow the body assignment.
        response->prepare_payload();
        stream_.expires_after(server_.GetLimits().idleTimeout);
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response, keepAlive](beast::error_code ec, size_t) {
                              if (ec || !keepAlive) {
                                  self->Shutdown();
                                  return;
                              }
                              // The next read starts only after the reply is written, which keeps
                              // replies in request order.
                              self->Read();
                          });
    }

    void Shutdown() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    const HttpServer& server_;
    std::shared_ptr<size_t> openConnections_;  // the server's count; every session runs on its I/O thread
};

// Delays between retries of a failing accept (out of descriptors, say): short at first, then at most this.
constexpr std::chrono::milliseconds kFirstRetryDelay{10};
// With doubling from 10 ms the waits run 10, 20, 40, 80, 160, 320 and then 500 ms.
constexpr std::chrono::milliseconds kMaxRetryDelay{500};

}  // namespace

HttpServer::HttpServer(asio::io_context& io, const Router& router, Limits limits)
    : io_(io), router_(router), limits_(limits), acceptor_(io), retryTimer_(io) {}

HttpServer::~HttpServer() {
    Close();
}

// host must be a numeric address, since make_address resolves no names and throws on other text.
// With port 0 the system picks a free port, which is why the result is read back from the
// acceptor.
unsigned short HttpServer::Listen(const std::string& host, unsigned short port) {
    tcp::endpoint endpoint(asio::ip::make_address(host), port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    Accept();
    return acceptor_.local_endpoint().port();
}

// Stops new connections and a waiting retry; sessions already open carry on. It can be called
// repeatedly, as the destructor does after an explicit Close.
void HttpServer::Close() {
    beast::error_code ignored;
    if (acceptor_.is_open()) acceptor_.close(ignored);
    retryTimer_.cancel();
}

// Paths are matched exactly, and a second handler for the same path replaces the first.
void HttpServer::SetUpgradeHandler(const std::string& path, UpgradeHandler handler) {
    upgrades_[path] = std::move(handler);
}

const HttpServer::UpgradeHandler* HttpServer::FindUpgradeHandler(const std::string& path) const {
    auto it = upgrades_.find(path);
    return it == upgrades_.end() ? nullptr : &it->second;
}

ServerReply HttpServer::Respond(Request request) const {
    if (request.body().size() > limits_.maxBodyBytes)
        return ServerReply::Error(413, "request body too large");
    auto target = request.target();
    return router_.Dispatch(ToMethod(request.method()), std::string_view(target.data(), target.size()),
                            std::move(request.body()));
}

// Within a second of the last report a call only raises the counter. After five such calls, the
// next one past that second logs 6 and starts again from zero.
void HttpServer::RateLimitedWarning::Note(std::string_view what) {
    ++unreported;
    auto now = std::chrono::steady_clock::now();
    if (now - lastLog < std::chrono::seconds(1)) return;
    eng::Log::Warning("{0} ({1} times since the last report)", std::string(what), unreported);
    lastLog = now;
    unreported = 0;
}

void HttpServer::Accept() {
    acceptor_.async_accept(io_, [this](beast::error_code ec, tcp::socket socket) {
        // The is_open test also catches a completion that was already queued when Close ran.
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
        if (*openConnections_ >= limits_.maxConnections)
            Refuse(std::move(socket));
        else
            std::make_shared<Session>(std::move(socket), *this, openConnections_)->Start();
        // Reached after a served and a refused connection alike, so one accept is pending at a
        // time. The failure path returns earlier and leaves the restart to the timer.
        Accept();
    });
}

void HttpServer::OnAcceptFailed(const boost::system::error_code& ec) {
    // Out of descriptors the same connection fails again at once: wait for some to close instead of
    // spinning, and say so once a second rather than on every try.
    ++failedSinceAccept_;
    acceptFailures_.Note("poemserver: accept failed: " + ec.message());
    retryDelay_ = retryDelay_.count() == 0 ? kFirstRetryDelay : std::min(retryDelay_ * 2, kMaxRetryDelay);
    retryTimer_.expires_after(retryDelay_);
    retryTimer_.async_wait([this](const boost::system::error_code& wait) {
        // Cancelling the timer in Close arrives here as an error, and then no new accept is
        // started.
        if (!wait && acceptor_.is_open()) Accept();
    });
}

void HttpServer::Refuse(tcp::socket socket) {
    refusals_.Note("poemserver: connection refused: " + std::to_string(limits_.maxConnections) +
                   " connections are open");
    // Content-Length must equal the body length: 9 characters up to the colon, 22 for the quoted
    // text and 1 for the closing brace make 32.
    static constexpr std::string_view kBusy =
        "HTTP/1.1 503 Service Unavailable\r\nServer: poemserver\r\nContent-Type: application/json\r\n"
        "Content-Length: 32\r\nConnection: close\r\n\r\n{\"error\":\"too many connections\"}";
    beast::error_code ignored;
    // This runs on the I/O thread without a Session, so the one write must not wait for a slow
    // client.
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(kBusy.data(), kBusy.size()), ignored);
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

}  // namespace poemserver
