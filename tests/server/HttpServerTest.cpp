#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
        Release();
        boost::asio::post(io_, [this] { http_->Close(); });
        io_.stop();
        thread_.join();
    }
    unsigned short Port() const { return port_; }

    /// Keeps the server's thread busy until Release: connections made meanwhile wait unaccepted with what
    /// they sent, so the server finds all of it there when it takes them and its limit starts.
    void Hold() {
        auto busy = std::make_shared<std::promise<void>>();
        auto holding = busy->get_future();
        released_ = std::promise<void>();
        boost::asio::post(io_, [busy, release = released_.get_future().share()] {
            busy->set_value();
            release.wait();
        });
        holding.wait();
        held_ = true;
    }
    void Release() {
        if (held_) released_.set_value();
        held_ = false;
    }

private:
    boost::asio::io_context io_;
    poemserver::Router router_;
    std::unique_ptr<poemserver::HttpServer> http_;
    unsigned short port_ = 0;
    std::thread thread_;
    std::promise<void> released_;
    bool held_ = false;
};

/// A client connection that has sent its bytes; ReadToClose returns all the server sends back until it
/// closes (a receive guard of 20 s only keeps a broken server from hanging the test).
class SentConnection {
public:
    SentConnection(unsigned short port, const std::string& bytes) : socket_(io_) {
        socket_.connect({boost::asio::ip::make_address("127.0.0.1"), port});
        timeval guard{20, 0};
        ::setsockopt(socket_.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
        if (!bytes.empty()) boost::asio::write(socket_, boost::asio::buffer(bytes));
    }
    std::string ReadToClose() {
        std::string reply;
        beast::error_code ec;
        boost::asio::read(socket_, boost::asio::dynamic_buffer(reply), ec);
        return reply;
    }

private:
    boost::asio::io_context io_;
    tcp::socket socket_;
};

/// A request that is not whole within the limit is answered 408 and closed; an idle connection that began
/// no request is closed with nothing sent; a whole request is answered, and the kept-alive connection then
/// closes when it stays idle.
TEST(HttpServerRequestLimit, ARequestNotWholeInTimeIsAnswered408) {
    ShortLimitServer server(std::chrono::milliseconds(300));
    struct Case {
        const char* what;
        std::string sent;
        std::string status;  // the reply's status line, empty when nothing comes back
        bool timedOut;       // the reply is the 408 of a request not whole in time
    };
    const Case cases[] = {
        {"part of the request line", "GET /pi", "HTTP/1.1 408", true},
        {"a header never ended", "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n", "HTTP/1.1 408", true},
        {"a body shorter than announced",
         "PUT /ping HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\n\r\nabc", "HTTP/1.1 408", true},
        {"nothing", "", "", false},
        {"a whole request, then nothing", "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", "HTTP/1.1 200",
         false},
    };
    // Every case is sent before the server takes any of them, however slow this machine: what each sent is
    // there when its limit starts.
    server.Hold();
    std::vector<std::unique_ptr<SentConnection>> connections;
    for (const auto& c : cases)
        connections.push_back(std::make_unique<SentConnection>(server.Port(), c.sent));
    server.Release();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::string reply = connections[i]->ReadToClose();
        if (c.status.empty()) {
            EXPECT_EQ(reply, "") << c.what;
            continue;
        }
        EXPECT_EQ(reply.rfind(c.status, 0), 0u) << c.what << ": " << reply;
        EXPECT_EQ(reply.find("HTTP/1.1", 1), std::string::npos) << c.what << ", one reply only: " << reply;
        EXPECT_EQ(reply.find("request not complete in time") != std::string::npos, c.timedOut) << c.what;
        if (c.timedOut) {
            EXPECT_NE(reply.find("Connection: close"), std::string::npos) << c.what;
        }
    }
}

}  // namespace
