#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace eng {

/// HTTP/HTTPS client on libcurl: every transfer runs on one worker thread (curl's multi interface) and
/// its reply completes a task on the main thread. HTTPS always verifies the peer's certificate and
/// host name; only http and https addresses are accepted; redirects are not followed.
class HttpClient {
public:
    /// Limits of one client.
    struct Options {
        double connectTimeoutSeconds = 10;  ///< time to establish the connection
        double timeoutSeconds = 30;         ///< whole exchange, connection included
        size_t maxReplyBytes = 16u << 20;   ///< a larger reply fails the exchange
    };

    HttpClient();
    explicit HttpClient(Options options);
    /// Stops the worker and joins it; requests still out fail with an "aborted" error.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The process-wide client the game's services share.
    static HttpClient& Shared();

    /// Process-wide keep-alive switch: when off, every request opens its own connection and closes it
    /// after the reply. On by default; read when each request starts.
    static void SetDefaultKeepAlive(bool keepAlive);
    static bool DefaultKeepAlive();

    /// Sends a request; the task never fails, the outcome is in the response. Call on the main thread
    /// of a running engine; the task completes in a later frame's main-thread queue step (at once, as a
    /// failure, when no engine runs).
    Task<HttpResponse> Send(HttpRequest request);
    /// GET with no body and no added header.
    Task<HttpResponse> Get(std::string url);
    /// PUT with a body and one added header.
    Task<HttpResponse> Put(std::string url, std::string body, std::string headerName,
                           std::string headerValue);

    /// Requests sent and not yet completed by the worker.
    size_t InFlight() const;
    const Options& GetOptions() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
