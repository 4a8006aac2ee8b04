/*
 * Builds the server's parts around one io_context and decides when it runs. The constructor makes
 * the HTTP front; Bind opens the store, registers the routes, listens and works out the addresses
 * to hand out. Start then runs the handlers on a new thread, RunUntilSignal on the calling one,
 * and Stop ends the run and joins the thread. While that thread runs, outside code that touches
 * the store has to go through RunOnServer.
 */
#include "server/PoemServer.h"

#include <future>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>

#include "engine/core/Log.h"
#include "server/AssetService.h"
#include "server/BackendService.h"
#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/MatchQuestions.h"
#include "server/MatchService.h"
#include "server/RankService.h"
#include "server/Router.h"

namespace poemserver {

// Members are destroyed in reverse order: the thread object first, then the HTTP front, the
// services, the router and the store, with io last. Keep users below what they refer to when
// adding a member.
struct PoemServer::Impl {
    ServerOptions options;
    boost::asio::io_context io;
    std::unique_ptr<Database> db;
    ServerInfoSettings info;
    Router router;
    std::unique_ptr<RankService> ranks;
    std::unique_ptr<BackendService> backend;
    std::unique_ptr<MatchService> match;
    std::unique_ptr<AssetService> assets;
    std::unique_ptr<HttpServer> http;
    std::thread thread;
    unsigned short port = 0;
    bool started = false;

    HttpServer::Limits Limits() const {
        HttpServer::Limits limits;
        limits.maxConnections = options.maxConnections;
        return limits;
    }

    unsigned short Open() {
        if (!http) http = std::make_unique<HttpServer>(io, router, Limits());
        db = std::make_unique<Database>(options.dbPath);
        ranks = std::make_unique<RankService>(*db);
        backend = std::make_unique<BackendService>(*db, *ranks, info);
        ranks->AddRoutes(router);
        backend->AddRoutes(router);
        if (!options.assetsDir.empty()) {
            assets = std::make_unique<AssetService>(options.assetsDir);
            assets->AddRoutes(router);
        }
        // Listening comes before the addresses are built, because options.port may be 0 and the
        // real port is known from here on.
        port = http->Listen(options.host, options.port);
        std::string hostPart =
            options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
        info.rankServer = options.rankServerUrl.empty() ? "http://" + hostPart + ":" + std::to_string(port)
                                                        : options.rankServerUrl;
        info.matchServer = options.matchServerUrl.empty()
                               ? "ws://" + hostPart + ":" + std::to_string(port) + "/match"
                               : options.matchServerUrl;
        OpenMatch();
        // Set last, so when opening the store or listening throws, Stop finds nothing to stop.
        started = true;
        return port;
    }

    // Match play is optional: without a content folder, or when loading the tables throws, the
    // other services still come up and Match() stays null.
    void OpenMatch() {
        if (options.contentDir.empty()) return;
        try {
            auto questions = std::make_shared<MatchQuestions>(options.contentDir);
            match = std::make_unique<MatchService>(io, *db, std::move(questions), options.match);
            match->Attach(*http, "/match");
        } catch (const std::exception& e) {
            eng::Log::Error("match server not started: {0}", e.what());
        }
    }
};

PoemServer::PoemServer(ServerOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->http = std::make_unique<HttpServer>(impl_->io, impl_->router, impl_->Limits());
}

PoemServer::~PoemServer() {
    Stop();
}

unsigned short PoemServer::Bind() {
    return impl_->started ? impl_->port : impl_->Open();
}

unsigned short PoemServer::Start() {
    unsigned short port = Bind();
    // The joinable check keeps a second Start from assigning over a running thread, which would
    // terminate the process.
    if (!impl_->thread.joinable()) impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
    return port;
}

void PoemServer::RunUntilSignal() {
    Bind();
    boost::asio::signal_set signals(impl_->io, SIGINT, SIGTERM);
    signals.async_wait([this](const boost::system::error_code&, int) { impl_->io.stop(); });
    impl_->io.run();
}

void PoemServer::Stop() {
    if (!impl_->started) return;
    impl_->started = false;
    // Closing is posted so that it happens on the I/O thread, between handlers; stopping io
    // afterwards makes run() return and the join below finish. Call Stop from another thread than
    // that one, as a thread cannot join itself.
    boost::asio::post(impl_->io, [impl = impl_.get()] {
        if (impl->http) impl->http->Close();
        impl->io.stop();
    });
    if (impl_->thread.joinable()) impl_->thread.join();
    impl_->io.stop();
}

unsigned short PoemServer::Port() const {
    return impl_->port;
}

// A configured rankServerUrl is returned in place of the bound address; the value is filled in by
// Bind.
std::string PoemServer::BaseUrl() const {
    return impl_->info.rankServer;
}

BackendService& PoemServer::Backend() {
    return *impl_->backend;
}
HttpServer& PoemServer::Http() {
    return *impl_->http;
}
Router& PoemServer::GetRouter() {
    return impl_->router;
}
boost::asio::io_context& PoemServer::Io() {
    return impl_->io;
}
Database& PoemServer::Db() {
    return *impl_->db;
}
MatchService* PoemServer::Match() {
    return impl_->match.get();
}
RankService& PoemServer::Ranks() {
    return *impl_->ranks;
}

// Without a running thread fn is called right here. Otherwise the caller blocks until the posted
// call is done, which is why capturing by reference works, and get() rethrows what fn threw.
// Called on the I/O thread itself it would wait forever.
void PoemServer::RunOnServer(const std::function<void()>& fn) {
    if (!impl_->thread.joinable()) {
        fn();
        return;
    }
    std::promise<void> done;
    boost::asio::post(impl_->io, [&] {
        try {
            fn();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    done.get_future().get();
}

}  // namespace poemserver
