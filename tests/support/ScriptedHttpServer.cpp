#include "support/ScriptedHttpServer.h"

#include <list>
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

struct ScriptedHttpServer::Impl {
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::thread acceptThread;
    mutable std::mutex mutex;
    Handler handler;
    std::vector<Request> requests;
    std::list<std::shared_ptr<tcp::socket>> sockets;
    std::list<std::thread> workers;
    std::atomic<bool> stopping{false};
};

ScriptedHttpServer::ScriptedHttpServer(Handler handler) : impl_(std::make_unique<Impl>()) {
    impl_->handler = std::move(handler);
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    impl_->acceptor.open(endpoint.protocol());
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen();
    port_ = impl_->acceptor.local_endpoint().port();
    impl_->acceptThread = std::thread([this] {
        for (;;) {
            auto socket = std::make_shared<tcp::socket>(impl_->io);
            beast::error_code ec;
            impl_->acceptor.accept(*socket, ec);
            if (ec || impl_->stopping) return;
            connections_.fetch_add(1);
            std::lock_guard lock(impl_->mutex);
            impl_->sockets.push_back(socket);
            impl_->workers.emplace_back([this, socket] {
                beast::flat_buffer buffer;
                for (;;) {
                    http::request<http::string_body> req;
                    beast::error_code rec;
                    http::read(*socket, buffer, req, rec);
                    if (rec) return;
                    Request r;
                    r.method = std::string(req.method_string());
                    r.target = std::string(req.target());
                    for (const auto& field : req) {
                        std::string name(field.name_string());
                        for (auto& c : name)
                            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                        r.headers[name] = std::string(field.value());
                    }
                    r.body = req.body();
                    Handler h;
                    {
                        std::lock_guard lock(impl_->mutex);
                        impl_->requests.push_back(r);
                        h = impl_->handler;
                    }
                    Response answer = h ? h(r) : Response{};
                    for (int waited = 0; waited < answer.delayMs && !impl_->stopping; waited += 10)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    if (impl_->stopping) return;
                    http::response<http::string_body> res{static_cast<http::status>(answer.status),
                                                          req.version()};
                    res.set(http::field::content_type, "application/json");
                    res.keep_alive(req.keep_alive());
                    // No body is allowed with 1xx, 204 and 304.
                    if (answer.status >= 200 && answer.status != 204 && answer.status != 304)
                        res.body() = answer.body;
                    res.prepare_payload();
                    http::write(*socket, res, rec);
                    if (rec || !req.keep_alive()) {
                        socket->shutdown(tcp::socket::shutdown_send, rec);
                        return;
                    }
                }
            });
        }
    });
}

ScriptedHttpServer::~ScriptedHttpServer() {
    impl_->stopping = true;
    beast::error_code ec;
    // Wake the blocking accept with one last connection, then close everything.
    {
        tcp::socket poke(impl_->io);
        poke.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_), ec);
    }
    impl_->acceptThread.join();
    impl_->acceptor.close(ec);
    std::list<std::thread> workers;
    {
        std::lock_guard lock(impl_->mutex);
        for (auto& s : impl_->sockets) s->shutdown(tcp::socket::shutdown_both, ec);
        workers.swap(impl_->workers);
    }
    for (auto& w : workers) w.join();
}

std::string ScriptedHttpServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void ScriptedHttpServer::SetHandler(Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handler = std::move(handler);
}

std::vector<ScriptedHttpServer::Request> ScriptedHttpServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}
