#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <string>
#include <thread>
#include <utility>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "server/HttpServer.h"
#include "server/PoemServer.h"
#include "server/Router.h"

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

/// A WebSocket path registered on the HTTP front gets the upgraded connection; plain routes still work.
TEST(HttpServerUpgrade, HandsWebSocketUpgradesToTheRegisteredService) {
    poemserver::PoemServer server(poemserver::ServerOptions{});
    server.Http().SetUpgradeHandler(
        "/echo", [](beast::tcp_stream stream, poemserver::HttpServer::Request request,
                    poemserver::HttpServer::ConnectionSlot) {
            auto ws = std::make_shared<websocket::stream<beast::tcp_stream>>(std::move(stream));
            ws->async_accept(request, [ws](beast::error_code ec) {
                if (ec) return;
                auto buffer = std::make_shared<beast::flat_buffer>();
                ws->async_read(*buffer, [ws, buffer](beast::error_code rec, size_t) {
                    if (rec) return;
                    ws->binary(true);
                    ws->async_write(buffer->data(), [ws, buffer](beast::error_code, size_t) {});
                });
            });
        });
    unsigned short port = server.Start();

    boost::asio::io_context io;
    websocket::stream<tcp::socket> client(io);
    client.next_layer().connect({boost::asio::ip::make_address("127.0.0.1"), port});
    client.handshake("127.0.0.1", "/echo");
    client.binary(true);
    client.write(boost::asio::buffer(std::string("\x01\x02poem")));
    beast::flat_buffer reply;
    client.read(reply);
    EXPECT_EQ(beast::buffers_to_string(reply.data()), std::string("\x01\x02poem"));
    beast::error_code ec;
    client.close(websocket::close_code::normal, ec);

    // An upgrade on a path nobody registered is an ordinary request: unknown route.
    websocket::stream<tcp::socket> stray(io);
    stray.next_layer().connect({boost::asio::ip::make_address("127.0.0.1"), port});
    stray.handshake("127.0.0.1", "/nowhere", ec);
    EXPECT_TRUE(ec);
}

/// An HTTP front with one route and a short request limit, on a thread of its own.
class ShortLimitServer {
public:
    explicit ShortLimitServer(std::chrono::milliseconds limit) {
        router_.Add(poemserver::Method::Get, "/ping", [](const poemserver::ServerRequest&) {
            return poemserver::ServerReply::Json(R"({"ok":1})");
        });
        router_.Add(poemserver::Method::Put, "/ping", [](const poemserver::ServerRequest&) {
            return poemserver::ServerReply::Json(R"({"ok":2})");
        });
        poemserver::HttpServer::Limits limits;
        limits.idleTimeout = limit;
        http_ = std::make_unique<poemserver::HttpServer>(io_, router_, limits);
        port_ = http_->Listen("127.0.0.1", 0);
        thread_ = std::thread([this] { io_.run(); });
    }
    ~ShortLimitServer() {
        boost::asio::post(io_, [this] { http_->Close(); });
        io_.stop();
        thread_.join();
    }
    unsigned short Port() const { return port_; }

private:
    boost::asio::io_context io_;
    poemserver::Router router_;
    std::unique_ptr<poemserver::HttpServer> http_;
    unsigned short port_ = 0;
    std::thread thread_;
};

/// Sends bytes on a new connection and returns all the server sends back until it closes (a receive
/// guard of 20 s only keeps a broken server from hanging the test).
std::string SendAndReadToClose(unsigned short port, const std::string& bytes) {
    boost::asio::io_context io;
    tcp::socket socket(io);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), port});
    timeval guard{20, 0};
    ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    if (!bytes.empty()) boost::asio::write(socket, boost::asio::buffer(bytes));
    std::string reply;
    beast::error_code ec;
    boost::asio::read(socket, boost::asio::dynamic_buffer(reply), ec);
    return reply;
}

/// A request that is not whole within the limit is answered 408 and closed; an idle connection that began
/// no request is closed with nothing sent.
TEST(HttpServerRequestLimit, ARequestNotWholeInTimeIsAnswered408) {
    ShortLimitServer server(std::chrono::milliseconds(300));
    struct Case {
        const char* what;
        std::string sent;
        std::string status;  // the reply's status line, empty when nothing comes back
    };
    const Case cases[] = {
        {"part of the request line", "GET /pi", "HTTP/1.1 408"},
        {"a header never ended", "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n", "HTTP/1.1 408"},
        {"a body shorter than announced",
         "PUT /ping HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\n\r\nabc", "HTTP/1.1 408"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        std::string reply = SendAndReadToClose(server.Port(), c.sent);
        if (c.status.empty()) {
            EXPECT_EQ(reply, "") << c.what;
        } else {
            EXPECT_EQ(reply.rfind(c.status, 0), 0u) << c.what << ": " << reply;
            EXPECT_NE(reply.find("request not complete in time"), std::string::npos) << c.what;
            EXPECT_NE(reply.find("Connection: close"), std::string::npos) << c.what;
        }
    }
    // A whole request is answered, and the kept-alive connection then closes when it stays idle.
    std::string reply = SendAndReadToClose(server.Port(), "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    EXPECT_EQ(reply.find("HTTP/1.1", 1), std::string::npos) << "one reply only: " << reply;
}

}  // namespace
