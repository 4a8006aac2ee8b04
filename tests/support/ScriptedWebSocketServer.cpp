#include "support/ScriptedWebSocketServer.h"

#include <sys/socket.h>

#include <mutex>
#include <thread>
#include <vector>

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;

struct ScriptedWebSocketServer::Impl {
    asio::io_context io;
    tcp::acceptor acceptor{io};
    Script script;
    std::thread acceptThread;
    std::mutex mutex;
    std::vector<std::thread> connections;
    std::vector<int> handles;
    std::atomic<bool> stopping{false};
};

ScriptedWebSocketServer::ScriptedWebSocketServer(Script script) : impl_(std::make_unique<Impl>()) {
    impl_->script = std::move(script);
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    impl_->acceptor.open(endpoint.protocol());
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen();
    port_ = impl_->acceptor.local_endpoint().port();
    impl_->acceptThread = std::thread([this] {
        for (;;) {
            tcp::socket socket(impl_->io);
            boost::system::error_code ec;
            impl_->acceptor.accept(socket, ec);
            if (ec || impl_->stopping) return;
            ++connections_;
            std::lock_guard lock(impl_->mutex);
            impl_->handles.push_back(socket.native_handle());
            impl_->connections.emplace_back([this, socket = std::move(socket)]() mutable {
                Stream ws(std::move(socket));
                boost::system::error_code hec;
                ws.accept(hec);
                if (hec) return;
                try {
                    impl_->script(ws);
                } catch (const std::exception&) {
                    // The client went away in the middle of the script.
                }
                boost::system::error_code ignored;
                ws.next_layer().close(ignored);
            });
        }
    });
}

ScriptedWebSocketServer::~ScriptedWebSocketServer() {
    impl_->stopping = true;
    {
        // Wake the blocking accept, then cut every connection still in its script.
        tcp::socket poke(impl_->io);
        boost::system::error_code ec;
        poke.connect({asio::ip::make_address("127.0.0.1"), port_}, ec);
    }
    impl_->acceptThread.join();
    std::lock_guard lock(impl_->mutex);
    for (int h : impl_->handles) ::shutdown(h, SHUT_RDWR);
    for (auto& t : impl_->connections) t.join();
}

std::string ScriptedWebSocketServer::Url(const std::string& path) const {
    return "ws://127.0.0.1:" + std::to_string(port_) + path;
}

void ScriptedWebSocketServer::Echo(Stream& ws) {
    for (;;) {
        boost::beast::flat_buffer buffer;
        boost::system::error_code ec;
        ws.read(buffer, ec);
        if (ec) return;
        ws.binary(ws.got_binary());
        ws.write(buffer.data(), ec);
        if (ec) return;
    }
}
