/*
 * Runs a blocking read, record, answer and write loop on every connection that LoopbackServer
 * hands to Serve, so one connection can carry many requests. Server threads and the test share the
 * handler and the request log, and a single mutex guards both. A handler swapped in through
 * SetHandler takes effect from the next request that reaches the lock. Replies are held back only
 * by the scripted delay, which gives up early once the server is stopping.
 */
#include "support/ScriptedHttpServer.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "support/LoopbackServer.h"

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

struct ScriptedHttpServer::Impl {
    explicit Impl(Handler h)
        : handler(std::move(h)), server([this](tcp::socket& socket) { Serve(socket); }) {}

    /// Answers requests on one connection until it ends.
    void Serve(tcp::socket& socket) {
        // Lives as long as the connection, because a read may already pull in bytes of the next
        // request and a fresh buffer would lose them.
        beast::flat_buffer buffer;
        for (;;) {
            http::request<http::string_body> req;
            beast::error_code rec;
            http::read(socket, buffer, req, rec);
            if (rec) return;
            Request r;
            r.method = std::string(req.method_string());
            r.target = std::string(req.target());
            for (const auto& field : req) {
                std::string name(field.name_string());
                for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                r.headers[name] = std::string(field.value());
            }
            r.body = req.body();
            Handler h;
            {
                // Only the copying happens under the lock. The handler runs outside it, so it may
                // call SetHandler or Requests without deadlock.
                std::lock_guard lock(mutex);
                requests.push_back(r);
                h = handler;
            }
            // With no handler set, the answer is a 200 with an empty body.
            Response answer = h ? h(r) : Response{};
            // Sleeps in 10 ms slices so that stopping is noticed quickly; a delay of 25 takes
            // three slices, about 30 ms.
            for (int waited = 0; waited < answer.delayMs && !server.Stopping(); waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (server.Stopping()) return;
            http::response<http::string_body> res{static_cast<http::status>(answer.status), req.version()};
            res.set(http::field::content_type, "application/json");
            res.keep_alive(req.keep_alive());
            // No body is allowed with 1xx, 204 and 304.
            if (answer.status >= 200 && answer.status != 204 && answer.status != 304)
                res.body() = answer.body;
            // Derives Content-Length from the body, so it has to come after the body is set.
            res.prepare_payload();
            http::write(socket, res, rec);
            if (rec || !req.keep_alive()) {
                socket.shutdown(tcp::socket::shutdown_send, rec);
                return;
            }
        }
    }

    mutable std::mutex mutex;
    Handler handler;
    std::vector<Request> requests;
    LoopbackServer server;  // last: its threads end before what they use goes
};

ScriptedHttpServer::ScriptedHttpServer(Handler handler) : impl_(std::make_unique<Impl>(std::move(handler))) {}

ScriptedHttpServer::~ScriptedHttpServer() = default;

std::string ScriptedHttpServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(Port());
}

void ScriptedHttpServer::SetHandler(Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handler = std::move(handler);
}

std::vector<ScriptedHttpServer::Request> ScriptedHttpServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

unsigned short ScriptedHttpServer::Port() const {
    return impl_->server.Port();
}

int ScriptedHttpServer::Connections() const {
    return impl_->server.Connections();
}
