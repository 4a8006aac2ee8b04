#include "server/HttpServer.h"

#include <optional>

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
    Session(tcp::socket socket, const HttpServer& server) : stream_(std::move(socket)), server_(server) {}

    void Start() { Read(); }

private:
    void Read() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.GetLimits().maxHeaderBytes));
        parser_->body_limit(server_.GetLimits().discardBodyBytes);
        stream_.expires_after(server_.GetLimits().idleTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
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
            if (const auto* handler = server_.FindUpgradeHandler(path)) {
                stream_.expires_never();
                (*handler)(std::move(stream_), std::move(request));
                return;
            }
        }
        bool keepAlive = request.keep_alive();
        unsigned version = request.version();
        ServerReply reply;
        if (request.body().size() > server_.GetLimits().maxBodyBytes) {
            reply = ServerReply::Error(413, "request body too large");
        } else {
            auto target = request.target();
            reply = server_.GetRouter().Dispatch(ToMethod(request.method()),
                                                 std::string_view(target.data(), target.size()),
                                                 std::move(request.body()));
        }
        Reply(std::move(reply), keepAlive, version);
    }

    void Reply(ServerReply reply, bool keepAlive, unsigned version) {
        auto response = std::make_shared<http::response<http::string_body>>();
        response->version(version);
        response->result(reply.status);
        response->set(http::field::server, "poemserver");
        response->set(http::field::content_type, reply.contentType);
        response->keep_alive(keepAlive);
        response->body() = std::move(reply.body);
        response->prepare_payload();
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
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    const HttpServer& server_;
};

}  // namespace

HttpServer::HttpServer(asio::io_context& io, const Router& router, Limits limits)
    : io_(io), router_(router), limits_(limits), acceptor_(io) {}

HttpServer::~HttpServer() {
    Close();
}

unsigned short HttpServer::Listen(const std::string& host, unsigned short port) {
    tcp::endpoint endpoint(asio::ip::make_address(host), port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    Accept();
    return acceptor_.local_endpoint().port();
}

void HttpServer::Close() {
    beast::error_code ignored;
    if (acceptor_.is_open()) acceptor_.close(ignored);
}

void HttpServer::SetUpgradeHandler(const std::string& path, UpgradeHandler handler) {
    upgrades_[path] = std::move(handler);
}

const HttpServer::UpgradeHandler* HttpServer::FindUpgradeHandler(const std::string& path) const {
    auto it = upgrades_.find(path);
    return it == upgrades_.end() ? nullptr : &it->second;
}

void HttpServer::Accept() {
    acceptor_.async_accept(io_, [this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
        if (!ec)
            std::make_shared<Session>(std::move(socket), *this)->Start();
        else
            eng::Log::Warning("poemserver: accept failed: {0}", ec.message());
        Accept();
    });
}

}  // namespace poemserver
