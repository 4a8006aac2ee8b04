#include "support/LoopbackServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

struct LoopbackServer::Impl {
    asio::io_context io;
    tcp::acceptor acceptor{io};
    Handler handler;
    std::thread acceptThread;
    std::mutex mutex;
    // A duplicate of every connection's descriptor, kept until the end: shutting one down cuts the
    // connection from this thread without touching the handler's socket object, and never hits a
    // descriptor number that was closed and reused meanwhile.
    std::vector<int> cuts;
    std::list<std::thread> workers;
    std::atomic<bool> stopping{false};
};

LoopbackServer::LoopbackServer(Handler handler) : impl_(std::make_unique<Impl>()) {
    impl_->handler = std::move(handler);
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    impl_->acceptor.open(endpoint.protocol());
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen();
    port_ = impl_->acceptor.local_endpoint().port();
    impl_->acceptThread = std::thread([this] {
        for (;;) {
            auto socket = std::make_shared<tcp::socket>(impl_->io);
            boost::system::error_code ec;
            impl_->acceptor.accept(*socket, ec);
            if (ec || impl_->stopping) return;
            connections_.fetch_add(1);
            std::lock_guard lock(impl_->mutex);
            if (int cut = ::dup(socket->native_handle()); cut >= 0) impl_->cuts.push_back(cut);
            impl_->workers.emplace_back([this, socket] {
                try {
                    impl_->handler(*socket);
                } catch (const std::exception&) {
                    // The client went away in the middle of the handler.
                }
            });
        }
    });
}

LoopbackServer::~LoopbackServer() {
    impl_->stopping = true;
    boost::system::error_code ec;
    {
        // Wake the blocking accept with one last connection.
        tcp::socket poke(impl_->io);
        poke.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_), ec);
    }
    impl_->acceptThread.join();
    impl_->acceptor.close(ec);
    std::list<std::thread> workers;
    {
        std::lock_guard lock(impl_->mutex);
        for (int cut : impl_->cuts) ::shutdown(cut, SHUT_RDWR);
        workers.swap(impl_->workers);
    }
    for (auto& w : workers) w.join();
    for (int cut : impl_->cuts) ::close(cut);
}

bool LoopbackServer::Stopping() const {
    return impl_->stopping;
}
