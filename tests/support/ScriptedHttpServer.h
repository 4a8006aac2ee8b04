#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// A loopback HTTP server for tests whose answers a test scripts: every request is recorded and
/// answered by the handler (status, body, optional delay). Counts TCP connections.
class ScriptedHttpServer {
public:
    /// One request as it arrived.
    struct Request {
        std::string method;
        std::string target;
        std::map<std::string, std::string> headers;  ///< names in lower case
        std::string body;
    };
    /// The scripted answer.
    struct Response {
        unsigned status = 200;
        std::string body;
        int delayMs = 0;
    };
    using Handler = std::function<Response(const Request&)>;

    explicit ScriptedHttpServer(Handler handler = nullptr);
    ~ScriptedHttpServer();

    /// "http://127.0.0.1:port".
    std::string BaseUrl() const;
    unsigned short Port() const;
    void SetHandler(Handler handler);
    /// Every request so far, in arrival order.
    std::vector<Request> Requests() const;
    /// TCP connections accepted so far.
    int Connections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
