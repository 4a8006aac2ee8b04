/*
 * Awaits a GET on the shared HTTP client and reduces a failed reply to nothing.
 */
#include "data/backend/DataRequester.h"

#include "engine/net/HttpClient.h"

eng::Task<std::optional<std::string>> DataRequester::RequestData(std::string url) {
    auto reply = co_await eng::HttpClient::Shared().Get(std::move(url));
    if (!reply.ok) co_return std::nullopt;
    co_return std::move(reply.body);
}
