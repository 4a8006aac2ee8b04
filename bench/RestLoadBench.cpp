// Requests per second of the stand-in's REST front under 200 clients, each sending one request after
// another: a new connection per request (as the game does) and one kept-alive connection per client.
// The baseline, in the same run, is a plain HTTP server on one I/O thread that answers every request with
// the same 63-byte body. The two servers take turns in short rounds so that the machine's load falls on
// both alike.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "engine/core/Log.h"
#include "server/PoemServer.h"
#include "server/Router.h"

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

constexpr int kClients = 200;
constexpr int kClientThreads = 3;
constexpr int kRounds = 4;
constexpr auto kRound = 500ms;

/// The baseline: a plain HTTP server on one I/O thread answering every request with one fixed body.
class FixedBodyServer {
public:
    static constexpr std::string_view kBody =
        R"({"id":"bench-1","item_power":30,"item_refresh":3,"item_life":3})";
    static_assert(kBody.size() == 63);

    FixedBodyServer() : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}) {
        Accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~FixedBodyServer() {
        asio::post(io_, [this] {
            beast::error_code ignored;
            acceptor_.close(ignored);
            io_.stop();
        });
        thread_.join();
    }
    unsigned short Port() const { return acceptor_.local_endpoint().port(); }

private:
    struct Session : std::enable_shared_from_this<Session> {
        explicit Session(tcp::socket socket) : stream(std::move(socket)) {}
        void Read() {
            request = {};
            stream.expires_after(30s);
            http::async_read(stream, buffer, request,
                             [self = shared_from_this()](beast::error_code ec, size_t) {
                                 if (ec) return self->Close();
                                 self->Answer();
                             });
        }
        void Answer() {
            response = {};
            response.version(request.version());
            response.result(http::status::ok);
            response.set(http::field::server, "fixed");
            response.set(http::field::content_type, "application/json");
            response.keep_alive(request.keep_alive());
            response.body() = std::string(kBody);
            response.prepare_payload();
            http::async_write(stream, response, [self = shared_from_this()](beast::error_code ec, size_t) {
                if (ec || !self->response.keep_alive()) return self->Close();
                self->Read();
            });
        }
        void Close() {
            beast::error_code ignored;
            stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
            stream.close();
        }
        beast::tcp_stream stream;
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        http::response<http::string_body> response;
    };

    void Accept() {
        acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted) return;
            if (!ec) std::make_shared<Session>(std::move(socket))->Read();
            Accept();
        });
    }

    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::thread thread_;
};

/// kClients clients on a few threads, each sending the same GET one after another for a while.
class LoadDriver {
public:
    struct Result {
        size_t answered = 0;  // replies with status 200
        size_t failed = 0;    // any other reply, or a connection that broke
    };

    static Result Run(unsigned short port, const std::string& target, bool keepAlive,
                      std::chrono::milliseconds duration) {
        asio::io_context io;
        auto shared = std::make_shared<Shared>();
        shared->endpoint = {asio::ip::make_address("127.0.0.1"), port};
        shared->request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: " +
                          (keepAlive ? "keep-alive" : "close") + "\r\n\r\n";
        shared->keepAlive = keepAlive;
        std::vector<std::shared_ptr<Client>> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.push_back(std::make_shared<Client>(io, shared));
            clients.back()->Connect();
        }
        asio::steady_timer stop(io, duration);
        // Past the round no client starts another request; the ones under way end with their reply (a
        // server that never answers stops the run after a guard).
        asio::steady_timer guard(io);
        stop.async_wait([&](beast::error_code) {
            shared->stopping = true;
            guard.expires_after(10s);
            guard.async_wait([&](beast::error_code ec) {
                if (!ec) io.stop();
            });
        });
        std::atomic<int> running{kClients};
        shared->done = [&] {
            if (--running == 0) asio::post(io, [&] { guard.cancel(); });
        };
        std::vector<std::thread> threads;
        for (int i = 0; i < kClientThreads; ++i) threads.emplace_back([&] { io.run(); });
        for (auto& t : threads) t.join();
        return {shared->answered.load(), shared->failed.load()};
    }

private:
    struct Shared {
        tcp::endpoint endpoint;
        std::string request;
        bool keepAlive = false;
        std::atomic<bool> stopping{false};
        std::function<void()> done;  // a client's last request has ended
        std::atomic<size_t> answered{0}, failed{0};
    };

    // One client's steps form one chain of handlers, so a client is never run on two threads at once.
    struct Client : std::enable_shared_from_this<Client> {
        Client(asio::io_context& io, std::shared_ptr<Shared> shared)
            : socket(io), shared(std::move(shared)) {}

        void Connect() {
            beast::error_code ignored;
            socket.close(ignored);
            socket.async_connect(shared->endpoint, [self = shared_from_this()](beast::error_code ec) {
                if (ec) return self->Failed();
                self->socket.set_option(tcp::no_delay(true));
                self->Send();
            });
        }
        void Send() {
            if (shared->stopping) return shared->done();
            asio::async_write(socket, asio::buffer(shared->request),
                              [self = shared_from_this()](beast::error_code ec, size_t) {
                                  if (ec) return self->Failed();
                                  self->Receive();
                              });
        }
        void Receive() {
            parser.emplace();
            http::async_read(socket, buffer, *parser,
                             [self = shared_from_this()](beast::error_code ec, size_t) {
                                 if (ec) return self->Failed();
                                 if (self->shared->stopping) return self->shared->done();
                                 if (self->parser->get().result() == http::status::ok)
                                     ++self->shared->answered;
                                 else
                                     ++self->shared->failed;
                                 if (self->shared->keepAlive && self->parser->get().keep_alive()) {
                                     self->Send();
                                 } else {
                                     self->buffer.clear();
                                     self->Connect();
                                 }
                             });
        }
        void Failed() {
            if (shared->stopping) return shared->done();
            ++shared->failed;
            buffer.clear();
            Connect();
        }
        tcp::socket socket;
        std::shared_ptr<Shared> shared;
        beast::flat_buffer buffer;
        std::optional<http::response_parser<http::string_body>> parser;
    };
};

/// The stand-in with one registered player, on its own I/O thread.
struct StandIn {
    StandIn() {
        server.Bind();
        auto reply = server.GetRouter().Dispatch(poemserver::Method::Put, "/user",
                                                 R"({"id":"bench-1","name":"测试","lang":"zh"})");
        if (reply.status != 200) throw std::runtime_error("the bench player was not stored: " + reply.body);
        server.Start();
    }
    poemserver::PoemServer server{poemserver::ServerOptions{}};
};

void RestLoad(benchmark::State& state, bool keepAlive) {
    eng::Log::SetEnabled(false);
    // Both servers and every client live in this process: room for their descriptors.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    StandIn standIn;
    FixedBodyServer baseline;
    LoadDriver::Result served, fixed;
    double servedSeconds = 0, fixedSeconds = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            auto add = [](LoadDriver::Result& to, const LoadDriver::Result& r) {
                to.answered += r.answered;
                to.failed += r.failed;
            };
            add(fixed, LoadDriver::Run(baseline.Port(), "/items/bench-1", keepAlive, kRound));
            fixedSeconds += std::chrono::duration<double>(kRound).count();
            add(served, LoadDriver::Run(standIn.server.Port(), "/items/bench-1", keepAlive, kRound));
            servedSeconds += std::chrono::duration<double>(kRound).count();
        }
    }
    state.counters["requests_per_s"] = static_cast<double>(served.answered) / servedSeconds;
    state.counters["requests_per_s_baseline"] = static_cast<double>(fixed.answered) / fixedSeconds;
    state.counters["broken_requests"] = static_cast<double>(served.failed);
    state.counters["broken_requests_fixed_body"] = static_cast<double>(fixed.failed);
    eng::Log::SetEnabled(true);
}

void BM_RestLoad_ConnectionPerRequest(benchmark::State& state) {
    RestLoad(state, false);
}
BENCHMARK(BM_RestLoad_ConnectionPerRequest)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RestLoad_KeepAlive(benchmark::State& state) {
    RestLoad(state, true);
}
BENCHMARK(BM_RestLoad_KeepAlive)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
