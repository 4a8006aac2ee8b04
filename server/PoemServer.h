#pragma once
#include <functional>
#include <memory>
#include <string>

#include "server/ServerOptions.h"

namespace boost::asio {
class io_context;
}

namespace poemserver {

class Database;
class HttpServer;
class Router;
class BackendService;
class RankService;
class MatchService;

/// The stand-in services in one process: the SQLite store, the services, their router and the HTTP
/// front, run on one I/O thread. Handlers all run on that thread, so the store needs no locks.
/// Another service joins by adding routes to GetRouter() or a WebSocket path to Http() before Start().
class PoemServer {
public:
    explicit PoemServer(ServerOptions options);
    /// Stops and joins.
    ~PoemServer();
    PoemServer(const PoemServer&) = delete;
    PoemServer& operator=(const PoemServer&) = delete;

    /// Opens the store and binds (nothing is served yet); returns the bound port.
    unsigned short Bind();
    /// Binds when not bound yet and starts serving on a thread of its own; returns the bound port.
    unsigned short Start();
    /// Serves on the calling thread until Stop() or SIGINT/SIGTERM (the executable).
    void RunUntilSignal();
    /// Stops serving; safe to call twice.
    void Stop();

    unsigned short Port() const;
    /// "http://host:port" of this server.
    std::string BaseUrl() const;
    /// The back end, for tests that look at what was stored (after Bind).
    BackendService& Backend();
    RankService& Ranks();
    /// The match server (after Bind); none when its tables could not be read.
    MatchService* Match();
    /// The SQLite store (after Bind).
    Database& Db();
    /// The HTTP front, its router and the I/O context every handler runs on (from construction).
    HttpServer& Http();
    Router& GetRouter();
    boost::asio::io_context& Io();
    /// Runs a function on the I/O thread and waits for it (tests reading the store safely).
    void RunOnServer(const std::function<void()>& fn);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace poemserver
