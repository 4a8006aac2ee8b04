/*
 * Checks that an HTTP server hands a WebSocket upgrade to the handler registered for its path, and
 * that an upgrade on any other path fails. The handler echoes one message through a chain of
 * asynchronous steps, while the client side uses blocking calls.
 */
#include <gtest/gtest.h>

#include <thread>
#include <utility>

#include <boost/asio/connect.hpp>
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
        "/echo", [](beast::tcp_stream stream, poemserver::HttpServer::Request request) {
            // Held by a shared pointer that each callback captures, since the handler returns long
            // before the first step is done. The connection ends when the last callback is
            // released.
            auto ws = std::make_shared<websocket::stream<beast::tcp_stream>>(std::move(stream));
            ws->async_accept(request, [ws](beast::error_code ec) {
                if (ec) return;
                // The buffer has to live through the read and the write that sends it back, so the
                // write's empty callback still captures it.
                auto buffer = std::make_shared<beast::flat_buffer>();
                ws->async_read(*buffer, [ws, buffer](beast::error_code rec, size_t) {
                    if (rec) return;
                    // Replies are text frames by default, and the bytes are sent back as the
                    // binary frame they came in.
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
    // With an error code given, close and handshake report failure instead of throwing.
    beast::error_code ec;
    client.close(websocket::close_code::normal, ec);

    // An upgrade on a path nobody registered is an ordinary request: unknown route.
    websocket::stream<tcp::socket> stray(io);
    stray.next_layer().connect({boost::asio::ip::make_address("127.0.0.1"), port});
    stray.handshake("127.0.0.1", "/nowhere", ec);
    EXPECT_TRUE(ec);
}

}  // namespace
